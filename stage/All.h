// Every exported header of stage/.
#pragma once

