// The host's root object and its run-time class descriptors.
#pragma once

#include <rxdefs.h>

class AcRxClass;

class ACRX_API AcRxObject {
  public:
    virtual ~AcRxObject();
    virtual AcRxClass* isA() const;
    virtual AcRxObject* clone() const;
    virtual Acad::ErrorStatus copyFrom(const AcRxObject* other);
    virtual bool isEqualTo(const AcRxObject* other) const;
    virtual AcRx::Ordering comparedTo(const AcRxObject* other) const;

    static AcRxClass* desc();
    // True when the object has a class and that class derives from the given one.
    bool isKindOf(const AcRxClass* aClass) const;

  protected:
    AcRxObject() = default;
};

class ACRX_API AcRxClass : public AcRxObject {
  public:
    AcRxClass(const char* name, AcRxClass* parent);
    ~AcRxClass() override;
    AcRxClass* isA() const override;
    static AcRxClass* desc();

    const char* name() const { return mName; }
    AcRxClass* myParent() const { return mParent; }
    // True when this class is the given one or one of its descendants.
    bool isDerivedFrom(const AcRxClass* other) const;

  private:
    char* mName;
    AcRxClass* mParent;
};
