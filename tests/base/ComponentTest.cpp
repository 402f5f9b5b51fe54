// Components: owner, removal notices and form data.
#include <gtest/gtest.h>

#include <memory>

#include "base/Component.h"

using namespace keplo;

namespace {

// Records what it hears and keeps the stored properties it is given.
class TProbe : public TComponent {
public:
    using TComponent::TComponent;
    // Holds the name and operation of each notification, in the order they arrive.
    std::vector<std::pair<std::string, TOperation>> Heard;
    // Holds the Caption and Tag values accepted, in order; WriteProperties writes them back out,
    // which the round-trip test relies on.
    std::vector<std::pair<std::string, std::string>> Read;
    // Stands in for a reference to another component, and is cleared when that component's removal
    // is heard.
    TComponent* Link = nullptr;

    bool ReadProperty(const std::string& Name, const std::string& Value) override {
        if (Name == "Caption" || Name == "Tag") {
            Read.emplace_back(Name, Value);
            return true;
        }
        // Any other name goes to the base class. The tests expect an unknown name to end in
        // EFormDataError.
        return TComponent::ReadProperty(Name, Value);
    }
    void WriteProperties(TPropertyWriter& Writer) const override {
        for (const auto& [Name, Value] : Read) Writer.Write(Name, Value);
    }

protected:
    void Notification(TComponent* Component, TOperation Operation) override {
        TComponent::Notification(Component, Operation);
        Heard.emplace_back(Component->Name(), Operation);
        // The base class runs first; the removal is then recorded before Link is cleared.
        if (Operation == TOperation::opRemove && Component == Link) Link = nullptr;
    }
};

TEST(Component, OwnerKnowsItsComponentsAndTellsThemOfEachOther) {
    TProbe Form(nullptr, "Form");
    auto A = std::make_unique<TProbe>(&Form, "A");
    EXPECT_EQ(A->Owner(), &Form);
    TProbe B(&Form, "B");
    ASSERT_EQ(Form.Components().size(), 2u);
    // Lookup ignores case here, since "a" finds A. Destroying A through reset takes it out of the
    // owner's list, and B hears its removal.
    EXPECT_EQ(Form.FindComponent("a"), A.get());
    EXPECT_EQ(Form.FindComponent("B"), &B);
    EXPECT_EQ(Form.FindComponent("C"), nullptr);
    // A heard of B's insertion through the owner.
    ASSERT_FALSE(A->Heard.empty());
    EXPECT_EQ(A->Heard.back(), std::make_pair(std::string("B"), TOperation::opInsert));
    A.reset();
    EXPECT_EQ(Form.Components().size(), 1u);
    EXPECT_EQ(B.Heard.back(), std::make_pair(std::string("A"), TOperation::opRemove));
}

TEST(Component, FreeNotificationReachesComponentsOfOtherOwners) {
    TProbe FormA(nullptr, "FormA"), FormB(nullptr, "FormB");
    TProbe User(&FormA, "User");
    auto Used = std::make_unique<TProbe>(&FormB, "Used");
    User.Link = Used.get();
    Used->FreeNotification(&User);
    // Two identical requests must yield exactly one removal notice, which the count below checks.
    Used->FreeNotification(&User); // asking twice is one request
    Used.reset();
    EXPECT_EQ(User.Link, nullptr);
    std::size_t Removals = 0;
    for (const auto& H : User.Heard)
        if (H == std::make_pair(std::string("Used"), TOperation::opRemove)) ++Removals;
    EXPECT_EQ(Removals, 1u);
}

TEST(Component, ARequestGoesWhenEitherSideGoes) {
    auto Used = std::make_unique<TProbe>(nullptr, "Used");
    {
        TProbe User(nullptr, "User");
        Used->FreeNotification(&User);
    } // the user goes first: the used one must not tell it later
    Used.reset();
    TProbe User(nullptr, "User");
    auto Other = std::make_unique<TProbe>(nullptr, "Other");
    Other->FreeNotification(&User);
    // A request withdrawn before the destruction leaves User with nothing heard.
    Other->RemoveFreeNotification(&User);
    Other.reset();
    EXPECT_TRUE(User.Heard.empty());
}

TEST(Component, ComponentsOutlivingTheirOwnerForgetIt) {
    auto Form = std::make_unique<TProbe>(nullptr, "Form");
    TProbe Child(Form.get(), "Child");
    // The child survives its owner and afterwards reports no owner.
    Form.reset();
    EXPECT_EQ(Child.Owner(), nullptr);
}

TEST(FormData, ParsesLinesSectionsCommentsAndQuotes) {
    const auto Properties = ParseFormData("# comment\n"
                                          "Mode = cmCTS\r\n"
                                          "\n"
                                          "  ; another comment\n"
                                          "[CM]\n"
                                          "Cipher=TCipher_Blowfish\n"
                                          "Caption = \"  two  \"\"words\"\"  \"\n"
                                          "Empty =\n");
    ASSERT_EQ(Properties.size(), 4u);
    EXPECT_EQ(Properties[0].Component, "");
    EXPECT_EQ(Properties[0].Name, "Mode");
    EXPECT_EQ(Properties[0].Value, "cmCTS");
    EXPECT_EQ(Properties[0].Line, 2);
    EXPECT_EQ(Properties[1].Component, "CM");
    EXPECT_EQ(Properties[1].Value, "TCipher_Blowfish");
    EXPECT_EQ(Properties[2].Value, "  two  \"words\"  ");
    EXPECT_EQ(Properties[3].Value, "");
}

TEST(FormData, MalformedLinesAreReportedWithTheirNumber) {
    for (const char* Text : {"Mode cmCTS", "= value", "[CM", "[]", "A = \"open", "A = \"x\" y"}) {
        SCOPED_TRACE(Text);
        try {
            ParseFormData(std::string("# first\n") + Text);
            ADD_FAILURE() << "accepted";
        } catch (const EFormDataError& E) {
            EXPECT_NE(std::string(E.what()).find("line 2"), std::string::npos) << E.what();
        }
    }
}

TEST(FormData, FeedsAComponentAndRefusesUnknownProperties) {
    TProbe Probe(nullptr, "Probe");
    // Lines outside any section and the section matching the component's name (here "[probe]", in
    // any case) are read, while "[Other]" is skipped.
    ReadComponentData(Probe, "Caption = Hello\n[Other]\nCaption = not mine\n[probe]\nTag = 7\n");
    ASSERT_EQ(Probe.Read.size(), 2u);
    EXPECT_EQ(Probe.Read[0], std::make_pair(std::string("Caption"), std::string("Hello")));
    EXPECT_EQ(Probe.Read[1], std::make_pair(std::string("Tag"), std::string("7")));
    EXPECT_THROW(ReadComponentData(Probe, "Colour = red\n"), EFormDataError);
}

TEST(FormData, FeedsTheComponentsOfAForm) {
    TProbe Form(nullptr, "Form"), A(&Form, "A"), B(&Form, "B");
    ReadFormData(Form, "Caption = form\n[A]\nCaption = a\n[B]\nTag = b\n");
    EXPECT_EQ(Form.Read.size(), 1u);
    EXPECT_EQ(A.Read.at(0).second, "a");
    EXPECT_EQ(B.Read.at(0).second, "b");
    // A section naming no component of the form is an error.
    EXPECT_THROW(ReadFormData(Form, "[C]\nTag = 1\n"), EFormDataError);
}

TEST(FormData, WrittenPropertiesReadBackAsTheyWere) {
    TProbe Source(nullptr, "Source");
    // These cover padding, an empty value, inner quotes and a leading quote, all of which the
    // writer must quote so that they read back unchanged.
    for (const std::string Value : {"plain", " padded ", "", "with \"quotes\"", "\"lead"})
        Source.Read.emplace_back("Caption", Value);
    const std::string Text = WriteComponentData(Source);
    TProbe Copy(nullptr, "Copy");
    ReadComponentData(Copy, Text);
    EXPECT_EQ(Copy.Read, Source.Read) << Text;
}

} // namespace
