// The scene of the hook tests: an items window of 200x100 with its base item,
// on the manual clock (given back at the end), and a way to switch an item's
// mode and let the mode-changed message arrive. A fixture derives from it and
// makes its own items under `base`.
#pragma once

#include <gtest/gtest.h>

#include "item/ZuAttachModeManager.h"
#include "platform/winapi/MessageLoop.h"
#include "platform/wigo/Item.h"
#include "platform/wigo/ItemsWnd.h"
#include "tests/support/ManualClock.h"

namespace zutest {

struct ChangerScene : ::testing::Test {
    ChangerScene()
    {
        wnd.SetClientSize(CSize(200, 100));
        base.Create(&wnd);
    }
    void TearDown() override { CThreadLoop::RunUntilIdle(); }
    // `item` takes `mode`; the message that announces it is handled.
    static void SetModeOf(CItem& item, const CString& mode)
    {
        CZuAttachModeManager::CreateModule(&item)->SetMode(mode, -1);
        CThreadLoop::RunUntilIdle();
    }

    CManualClock clock;
    CItemsWnd wnd;
    CItem base;
};

}  // namespace zutest
