// Every exported header of platform/wigo/.
#pragma once

