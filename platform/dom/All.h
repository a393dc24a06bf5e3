// Every exported header of platform/dom/.
#pragma once

