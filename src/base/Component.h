#pragma once
// Components: named objects with an owner, a removal notice and stored properties.
//
// Ownership of memory stays with whoever holds the object (a member, a unique_ptr); the
// owner only knows its components, tells them about insertions and removals among them,
// and forgets them when they go. A component may also ask another one, of any owner, to
// tell it when that one is removed (FreeNotification), so that it can drop its link.
//
// Stored properties travel as form data, a small text format of ours:
//
//     # a comment
//     [CM]                      a section: the following lines belong to component CM
//     Mode = cmCTS
//     Cipher = TCipher_Blowfish
//     Caption = "  text with blanks kept  "
//
// One property per line, `Name = Value`; blanks around name and value are dropped, a value
// in double quotes keeps its text exactly ("" inside stands for one quote). Blank lines and
// lines starting with # or ; are ignored. A component reads each property through
// ReadProperty and writes its own through WriteProperties.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Exception.h"

namespace keplo {

// Malformed form data or a property that its component does not know.
class EFormDataError : public Exception {
public:
    using Exception::Exception;
};

enum class TOperation { opInsert, opRemove };

// Collects the stored properties of one component in the order they are written.
class TPropertyWriter {
public:
    void Write(std::string Name, std::string Value);
    const std::vector<std::pair<std::string, std::string>>& Properties() const {
        return FProperties;
    }

private:
    std::vector<std::pair<std::string, std::string>> FProperties;
};

class TComponent {
public:
    explicit TComponent(TComponent* Owner = nullptr, std::string Name = {});
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return FOwner; }
    const std::string& Name() const { return FName; }
    void SetName(std::string Name) { FName = std::move(Name); }
    const std::vector<TComponent*>& Components() const { return FComponents; }
    // The owned component of that name (ignoring the case of Latin letters), or none.
    TComponent* FindComponent(std::string_view Name) const;

    // Asks this component to notify Component when this one is removed.
    void FreeNotification(TComponent* Component);
    void RemoveFreeNotification(TComponent* Component);

    // Reads one stored property; false when the component has no property of that name.
    // A value the property cannot take raises EFormDataError.
    virtual bool ReadProperty(const std::string& Name, const std::string& Value);
    virtual void WriteProperties(TPropertyWriter& Writer) const;

protected:
    // Component is being inserted or removed: sent to its owner, which passes it on to all
    // its components, and to every component that asked through FreeNotification.
    virtual void Notification(TComponent* Component, TOperation Operation);

private:
    void Insert(TComponent* Component);
    void Remove(TComponent* Component);

    TComponent* FOwner;
    std::string FName;
    std::vector<TComponent*> FComponents;
    std::vector<TComponent*> FFreeNotifies; // both ways: whoever is on one list is on the other
};

// One parsed line of form data.
struct TFormProperty {
    std::string Component; // the section it stands in; empty before the first section
    std::string Name;
    std::string Value;
    int Line; // 1-based, for messages
};
std::vector<TFormProperty> ParseFormData(std::string_view Text);

// Feeds form data to one component: every property outside a section, or in the section of
// the component's name. A property the component does not know raises EFormDataError.
void ReadComponentData(TComponent& Component, std::string_view Text);
// Feeds form data to a form: properties outside sections go to Root, those of a section to
// Root's owned component of that name.
void ReadFormData(TComponent& Root, std::string_view Text);
// The stored properties of one component as form data lines (no section).
std::string WriteComponentData(const TComponent& Component);

} // namespace keplo
