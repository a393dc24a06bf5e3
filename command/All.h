// Every exported header of command/.
#pragma once

