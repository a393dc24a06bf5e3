// Commands: the values that items send to the stage and the host, and that
// a host may send into the stage. Plain values, copied at every hand-over
// and compared member by member.
#pragma once

#include "platform/afx/Array.h"
#include "platform/afx/String.h"

class CZuCommand {
public:
    // A host's static description of a command. Written as an initialiser:
    // { u"Kind", u"Command", u"s1", nullptr, nullptr, 1, 2, 3, p1, nullptr, nullptr }.
    // A null string stands for the empty string.
    struct ZUCOMMANDFORMAT {
        const WCHAR* Kind;
        const WCHAR* Command;
        const WCHAR* sPrm1;
        const WCHAR* sPrm2;
        const WCHAR* sPrm3;
        int nPrm1;
        int nPrm2;
        int nPrm3;
        void* pPrm1;
        void* pPrm2;
        void* pPrm3;
    };

    CZuCommand() = default;
    CZuCommand(const CString& kind, const CString& command) : Kind(kind), Command(command) {}
    CZuCommand(const CZuCommand&) = default;
    CZuCommand& operator=(const CZuCommand&) = default;
    virtual ~CZuCommand() = default;

    friend bool operator==(const CZuCommand& a, const CZuCommand& b);

    // Every field back to its default, except Kind and Command.
    void Reset();

    void SetPost(int delayMs) { m_postDelay = delayMs; }
    void SetSend() { m_postDelay = -1; }
    int GetPostDelay() const { return m_postDelay; }
    bool IsSendCommand() const { return m_postDelay < 0; }
    bool IsPostCommand() const { return m_postDelay >= 0; }
    // Copied and compared only: no delivery step looks at it.
    void SetEnable(bool enable) { m_enabled = enable; }
    bool IsEnabled() const { return m_enabled; }

    // One line of every field but the delay and the flag.
    CString GetMemberString() const;

    static CZuCommand CreateZuCommand(const ZUCOMMANDFORMAT& format);

private:
    int m_postDelay = -1;
    bool m_enabled = true;

public:
    CString Kind;
    CString Command;
    CString sPrm1;
    CString sPrm2;
    CString sPrm3;
    int nPrm1 = 0;
    int nPrm2 = 0;
    int nPrm3 = 0;
    void* pPrm1 = nullptr;
    void* pPrm2 = nullptr;
    void* pPrm3 = nullptr;
    double dPrm1 = 0.0;
    double dPrm2 = 0.0;
    double dPrm3 = 0.0;
};

class CZuCommandArray : public CArray<CZuCommand, CZuCommand> {
public:
    CZuCommandArray() = default;
    CZuCommandArray(const CZuCommandArray& other) : CArray(other) {}
    CZuCommandArray& operator=(const CZuCommandArray& other);

    // Equal when both hold equal commands at every index.
    friend bool operator==(const CZuCommandArray& a, const CZuCommandArray& b);

    // Empties `target`, then appends a command for each of the `count`
    // records from `formats`.
    static void CreateZuCommandArray(CZuCommandArray& target, const CZuCommand::ZUCOMMANDFORMAT* formats, int count);
};
