// CXMLLoad: the base of every object configured from the skin. A class
// declares the elements it takes in a static NODEFORMAT table and registers
// it in its constructor; loading a node hands each child to the handler of
// the most derived class whose table names it, compiling DOM-backed nodes
// on the way.
//
//   class CMyItem : public CXMLLoad {
//   public:
//       CMyItem() { AddFormat(s_XMLNodeFormatTable, typeid(CMyItem)); }
//       bool OnXMLLoad_Size(CNodeData& node);
//       static const NODEFORMAT s_XMLNodeFormatTable[];
//   };
//   const CXMLLoad::NODEFORMAT CMyItem::s_XMLNodeFormatTable[] = {
//       {u"Size", Handler<&CMyItem::OnXMLLoad_Size>, kindValue, {u"unit"}},
//       {},
//   };
#pragma once

#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/dom/XMLDOM.h"
#include "xml/NodeData.h"
#include "xml/XMLLoadError.h"

class CXMLNodeDataMaster;

class CXMLLoad {
public:
    // What an element may hold: attributes only, child elements, or a text.
    enum NodeKind : int { kindAttributes = 0, kindContainer = 1, kindValue = 2 };

    // Calls the registering class's handler on the loading object.
    using HandlerFunc = bool (*)(CXMLLoad& self, CNodeData& node);

    static constexpr int kAttributeSlots = 33;

    // One row of a class's table; the table ends at a row without a name.
    // The attribute list ends at the first null slot.
    struct NODEFORMAT {
        const WCHAR* name;
        HandlerFunc handler;
        int kind;
        const WCHAR* attributes[kAttributeSlots];
    };

    // The handler of a row: Handler<&CClass::OnXMLLoad_Name>, for a member
    // `bool OnXMLLoad_Name(CNodeData&)` of a class derived from CXMLLoad.
    template <auto Member>
    static bool Handler(CXMLLoad& self, CNodeData& node);

    class CNodeInfo;
    class CMapNodeName;
    class CFormatTableAccess;
    class CFormatRegistry;
    class CFormatRegistryMap;

    CXMLLoad() = default;
    CXMLLoad(const CXMLLoad&) = default;
    CXMLLoad& operator=(const CXMLLoad&) = default;
    virtual ~CXMLLoad() = default;

    // Registers the table of the class `type`, after its bases registered
    // theirs. Returns true.
    bool AddFormat(const NODEFORMAT* table, const std::type_info& type);

    // One table registered on a thread, with the class that registered it
    // first.
    struct RegisteredFormat {
        const NODEFORMAT* table;
        const std::type_info* type;
    };
    // The tables that objects constructed on the calling thread registered
    // so far, in the order of their first registration; what other threads
    // registered is not seen. For listings of the elements a skin may write.
    static std::vector<RegisteredFormat> GetRegisteredFormats();

    // Loads the node's children into this object. Only the outermost load
    // of an object calls OnXMLLoadBegin and OnXMLLoadEnd.
    bool XMLLoad(CNodeData& node);
    // Loads a DOM node through a temporary master.
    bool XMLLoad(IXMLDOMNode* node);
    bool IsXMLLoading() const { return m_bXMLLoading; }

    // Why the last load on this thread failed: the file of the element that
    // failed, the path of elements from the loaded node down to it, and the
    // reason. Empty when the last outermost load succeeded.
    static CXMLLoadError GetLoadFailure();
    // A handler about to return false says why; the load adds the file and
    // the path. It replaces whatever a failure below it had said.
    static void ReportLoadFailure(const CString& reason);

    virtual void OnXMLLoadBegin(const CNodeData& node);
    virtual void OnXMLLoadEnd();
    // Offered every DOM-backed child first; handled true skips the tables.
    // False aborts the load.
    virtual bool OnXMLLoad_Node(IXMLDOMNode* node, bool* handled);
    // The object on which the handlers of the class `type` run.
    virtual CXMLLoad* GetThisPointer(const std::type_info& type);

private:
    struct CompileScope;

    bool XMLLoad_Impl(CNodeData& node);
    bool XMLLoad_Include(CNodeData& include);
    bool XMLLoad_CompileChild(IXMLDOMNode* source, CNodeData* parent, std::vector<CNodeData*>& out,
                              CompileScope& scope);
    bool XMLLoad_Compile(IXMLDOMNode* node, CNodeData* parent, std::vector<CNodeData*>& out, CompileScope& scope);
    bool XMLLoad_CompileElement(IXMLDOMNode* node, const CString& name, CNodeData* parent, std::vector<CNodeData*>& out,
                                const CompileScope& scope);
    bool XMLLoad_DefaultNode(IXMLDOMNode* node, CNodeData* parent, std::vector<CNodeData*>& out, CompileScope& scope);
    // The row for the node's name in this object's chain.
    const CNodeInfo* FindNodeInfo(const CNodeData& node, const std::type_info** type = nullptr) const;

    const CFormatTableAccess* m_pAccess = nullptr;
    bool m_bXMLLoading = false;
};

namespace xml_detail {
template <class M>
struct MemberOf;
template <class C, class R, class A>
struct MemberOf<R (C::*)(A)> {
    using Class = C;
};
}  // namespace xml_detail

template <auto Member>
bool CXMLLoad::Handler(CXMLLoad& self, CNodeData& node)
{
    using Class = typename xml_detail::MemberOf<decltype(Member)>::Class;
    static_assert(std::is_base_of_v<CXMLLoad, Class>, "a handler is a member of a class derived from CXMLLoad");
    return (static_cast<Class&>(self).*Member)(node);
}
