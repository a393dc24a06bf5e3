// The times, depths and eases that the two animated effect hooks share,
// and the reading of the "EventEffect" attributes that set them.
#pragma once

#include "xml/NodeData.h"

struct CZuExHookEffectParams {
    int colorDepthBegin;
    int colorDepthEnd;
    int moveTime = 200;
    int fadeTime = 200;
    double moveEase = 0.5;
    double fadeEase = 0.5;

    // Reads the attributes that are present; the others stay.
    void Load(const CNodeData& node)
    {
        node.GetAttributeDouble(u"moveease", moveEase);
        node.GetAttributeDouble(u"fadeease", fadeEase);
        node.GetAttributeNumber(u"colordepthbegin", colorDepthBegin);
        node.GetAttributeNumber(u"colordepthend", colorDepthEnd);
        node.GetAttributeNumber(u"movetime", moveTime);
        node.GetAttributeNumber(u"fadetime", fadeTime);
    }
};

// The attributes of "EventEffect", in the table's order.
#define ZU_EVENT_EFFECT_ATTRIBUTES                                                                                     \
    {                                                                                                                  \
        u"event", u"moveease", u"fadeease", u"colordepthbegin", u"colordepthend", u"movetime", u"fadetime", u"param1", \
            u"param2", u"param3"                                                                                       \
    }
