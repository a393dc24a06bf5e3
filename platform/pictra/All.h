// Every exported header of platform/pictra/.
#pragma once

