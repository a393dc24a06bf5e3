// Every exported header of xml/.
#pragma once

