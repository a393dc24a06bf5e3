// A map from names to objects of which there is one per owner (the stage
// owns one manager and offers it to its items).
#pragma once

#include <memory>
#include <unordered_map>

#include "platform/afx/String.h"

class CKUniqueClassManager {
public:
    // The base of the objects it holds.
    class CObject {
    public:
        virtual ~CObject() = default;
    };

    CKUniqueClassManager() = default;
    CKUniqueClassManager(const CKUniqueClassManager&) = delete;
    CKUniqueClassManager& operator=(const CKUniqueClassManager&) = delete;

    // Takes the object under the name (compared exactly); false, and the
    // object is deleted, when the name is taken.
    bool Regist(const CString& name, std::unique_ptr<CObject> object);
    // The object, or null.
    CObject* Find(const CString& name) const;
    // The object of that name as a T, made when there is none; null when
    // the name holds an object of another class.
    template <class T>
    T* FindOrCreate(const CString& name)
    {
        if (CObject* found = Find(name))
            return dynamic_cast<T*>(found);
        auto made = std::make_unique<T>();
        T* raw = made.get();
        Regist(name, std::move(made));
        return raw;
    }
    // Deletes the object; false when there is none.
    bool Remove(const CString& name);
    void RemoveAll();
    int GetCount() const { return static_cast<int>(m_objects.size()); }

private:
    std::unordered_map<CString, std::unique_ptr<CObject>> m_objects;
};
