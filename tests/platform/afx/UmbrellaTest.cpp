// The umbrella header compiles on its own and gives a host the whole API.
#include "Zu.h"

#include <gtest/gtest.h>

TEST(Umbrella, IncludesTheLibrary)
{
    CString s(u"Zu");
    EXPECT_EQ(s.GetLength(), 2);
}
