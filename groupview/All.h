// Every exported header of groupview/.
#pragma once
