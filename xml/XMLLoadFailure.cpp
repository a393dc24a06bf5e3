// Why a load failed: the record that travels out of a failed load, from
// the element that failed to the outermost one, one per thread.
#include <climits>
#include <vector>

#include "xml/XMLLoadInternal.h"
#include "xml/XMLNodeDataMaster.h"

namespace {

struct CFailure {
    bool pending = false;
    // The depth the failure has come out of, or kReported when a handler
    // that is still running has said why it fails.
    int head = 0;
    CString reason;
    CString file;
    const CXMLNodeDataMaster* master = nullptr;  // of the innermost element, while the load runs
    bool sealed = false;                         // the path left that file: it grows no more
    std::vector<CString> path;                   // innermost first
};
constexpr int kReported = INT_MAX;

thread_local CFailure t_failure;

void Restart(int head, const CString& reason)
{
    CFailure& f = t_failure;
    f.pending = true;
    f.head = head;
    f.reason = reason;
    f.file.Empty();
    f.master = nullptr;
    f.sealed = false;
    f.path.clear();
}

}  // namespace

void CXMLLoadFailure::Forget()
{
    if (t_failure.pending)
        t_failure = CFailure();
}

void CXMLLoadFailure::Start(int depth, const CString& reason)
{
    Restart(depth, reason);
}

void CXMLLoadFailure::ChildFailed(int depth, const CNodeData& child, const WCHAR* reason)
{
    CFailure& f = t_failure;
    // Only a failure that came out of this child goes on; anything else is
    // left over from a branch that failed before.
    if (!f.pending || (f.head != depth + 1 && f.head != kReported))
        Restart(depth + 1, reason);
    if (!f.master) {
        f.master = child.GetMaster();
        f.file = f.master ? f.master->GetOpendXmlPath() : CString();
    }
    if (!f.sealed && child.GetMaster() != f.master)
        f.sealed = true;
    if (!f.sealed)
        f.path.push_back(CXMLLoadError::DescribeElement(child));
    f.head = depth;
}

void CXMLLoadFailure::ChildLoaded(int depth)
{
    if (t_failure.pending && t_failure.head > depth)
        t_failure = CFailure();
}

CXMLLoadError CXMLLoad::GetLoadFailure()
{
    const CFailure& f = t_failure;
    if (!f.pending)
        return CXMLLoadError();
    const std::vector<CString> outermostFirst(f.path.rbegin(), f.path.rend());
    const CString where = CXMLLoadError::JoinPath(outermostFirst);
    return CXMLLoadError(f.file, where.IsEmpty() ? f.reason : where + u": " + f.reason);
}

void CXMLLoad::ReportLoadFailure(const CString& reason)
{
    Restart(kReported, reason);
}
