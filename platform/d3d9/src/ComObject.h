#pragma once

// Reference counting shared by every object of the layer: an object starts
// with one reference, held by whoever created it, and deletes itself when the
// last one is released.

#include <d3d9.h>

namespace platform::d3d9 {

// The count of live objects that the test controls report.
void objectCreated();
void objectDestroyed();

template <class Interface>
class ComObject : public Interface {
public:
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == IID_IUnknown || iid == interfaceId()) {
            AddRef();
            *object = static_cast<Interface*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

protected:
    ComObject() { objectCreated(); }
    virtual ~ComObject() { objectDestroyed(); }
    virtual const IID& interfaceId() const = 0;

private:
    ULONG references_ = 1;
};

// Holds one reference to a COM object and releases it when it goes.
template <class T>
class ComRef {
public:
    ComRef() = default;
    explicit ComRef(T* adopted) : object_(adopted) {}
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    ~ComRef() { reset(); }
    void reset(T* adopted = nullptr) {
        if (object_) object_->Release();
        object_ = adopted;
    }
    // Takes a new reference of `shared`.
    void share(T* shared) {
        if (shared) shared->AddRef();
        reset(shared);
    }
    T* get() const { return object_; }
    T* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
};

} // namespace platform::d3d9
