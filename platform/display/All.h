// Every exported header of platform/display/.
#pragma once

