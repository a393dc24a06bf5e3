// Every exported header of list/.
#pragma once
