// Every exported header of hook/.
#pragma once

