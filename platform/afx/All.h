// Every exported header of platform/afx/.
#pragma once

#include "platform/afx/Archive.h"
#include "platform/afx/Array.h"
#include "platform/afx/Bitmap.h"
#include "platform/afx/CmdTarget.h"
#include "platform/afx/Exception.h"
#include "platform/afx/File.h"
#include "platform/afx/Format.h"
#include "platform/afx/Geometry.h"
#include "platform/afx/Map.h"
#include "platform/afx/Menu.h"
#include "platform/afx/MessageBox.h"
#include "platform/afx/String.h"
#include "platform/afx/TypeName.h"
#include "platform/afx/WinThread.h"
#include "platform/afx/Wnd.h"
