// Every exported header of platform/afx/.
#pragma once

#include "platform/afx/Archive.h"
#include "platform/afx/Array.h"
#include "platform/afx/Exception.h"
#include "platform/afx/File.h"
#include "platform/afx/Format.h"
#include "platform/afx/Geometry.h"
#include "platform/afx/Map.h"
#include "platform/afx/String.h"
#include "platform/afx/TypeName.h"
