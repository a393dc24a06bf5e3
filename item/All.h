// Every exported header of item/.
#pragma once

