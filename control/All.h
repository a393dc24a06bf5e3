// Every exported header of control/.
#pragma once
