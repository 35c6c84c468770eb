// The other providers the program's type lookup asks when its table has nothing useful:
// in order, the first constructible answer taken at once, else the last answer kept; a
// type-name record asked as a record. The providers are fakes that answer as told and
// note each question.

#include "metadata/XamlTypeInfoProvider.h"
#include "platform/ui/markup/xaml_system_base_type.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <string>

using namespace platform;
using namespace platform::ui::markup;
using testing::ElementsAre;

namespace {

class FakeType final : public XamlSystemBaseType {
public:
    FakeType(hstring name, bool constructible, std::string from)
        : XamlSystemBaseType(std::move(name)), from(std::move(from)),
          constructible_(constructible) {}
    bool IsConstructible() override { return constructible_; }

    const std::string from; // the provider that answered with it

private:
    bool constructible_;
};

std::string AnsweredBy(std::shared_ptr<IXamlType> const& type) {
    auto fake = std::dynamic_pointer_cast<FakeType>(type);
    return fake ? fake->from : "the table";
}

// Answers the names it is given, each constructible or not, and notes every question.
class FakeProvider final : public Object, public IXamlMetadataProvider {
public:
    FakeProvider(std::string name, std::vector<std::string>& asked, std::map<hstring, bool> answers)
        : name_(std::move(name)), asked_(asked), answers_(std::move(answers)) {}

    std::shared_ptr<IXamlType> GetXamlType(TypeName const& type) override {
        asked_.push_back(name_ + " record " + to_string(type.Name));
        return Answer(type.Name);
    }
    std::shared_ptr<IXamlType> GetXamlType(hstring const& fullName) override {
        asked_.push_back(name_ + " " + to_string(fullName));
        return Answer(fullName);
    }
    std::vector<XmlnsDefinition> GetXmlnsDefinitions() override { return {}; }

private:
    std::shared_ptr<IXamlType> Answer(hstring const& name) {
        const auto found = answers_.find(name);
        return found == answers_.end() ? nullptr
                                       : std::make_shared<FakeType>(name, found->second, name_);
    }

    std::string name_;
    std::vector<std::string>& asked_;
    std::map<hstring, bool> answers_;
};

class OtherProvidersTest : public testing::Test {
protected:
    // Three providers, asked in this order: each answers these names, constructible or not.
    std::shared_ptr<Quillet::XamlTypeInfoProvider>
    Lookup(std::map<hstring, bool> a, std::map<hstring, bool> b, std::map<hstring, bool> c) {
        providers_ = {std::make_shared<FakeProvider>("A", asked, std::move(a)),
                      std::make_shared<FakeProvider>("B", asked, std::move(b)),
                      std::make_shared<FakeProvider>("C", asked, std::move(c))};
        return std::make_shared<Quillet::XamlTypeInfoProvider>([this] { return providers_; });
    }

    std::vector<std::string> asked;
    Quillet::XamlTypeInfoProvider::ProviderList providers_;
};

TEST_F(OtherProvidersTest, TheFirstConstructibleAnswerIsTakenAtOnce) {
    auto lookup = Lookup({{u"Probe.T", false}}, {{u"Probe.T", true}}, {{u"Probe.T", true}});
    auto type = lookup->GetXamlTypeByName(u"Probe.T");
    ASSERT_TRUE(type);
    EXPECT_EQ(AnsweredBy(type), "B");
    EXPECT_THAT(asked, ElementsAre("A Probe.T", "B Probe.T")) << "C is never asked";
}

TEST_F(OtherProvidersTest, WithoutAConstructibleAnswerTheLastAnswerIsKept) {
    auto lookup = Lookup({{u"Probe.T", false}}, {}, {{u"Probe.T", false}});
    auto type = lookup->GetXamlTypeByName(u"Probe.T");
    EXPECT_EQ(AnsweredBy(type), "C");
    EXPECT_THAT(asked, ElementsAre("A Probe.T", "B Probe.T", "C Probe.T"));
    // The last answer: asked again, the cache gives the same object back.
    EXPECT_EQ(lookup->GetXamlTypeByName(u"Probe.T"), type);
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_FALSE(lookup->GetXamlTypeByName(u"Probe.Nobody"));
}

// A return-type stub of the table gives way to a constructible answer only.
TEST_F(OtherProvidersTest, ATableStubGivesWayOnlyToAConstructibleAnswer) {
    const hstring stub = u"Microsoft.ReactNative.ReactNativeHost";
    auto kept = Lookup({{stub, false}}, {}, {});
    EXPECT_EQ(AnsweredBy(kept->GetXamlTypeByName(stub)), "the table");

    asked.clear();
    auto replaced = Lookup({}, {{stub, true}}, {});
    EXPECT_EQ(AnsweredBy(replaced->GetXamlTypeByName(stub)), "B");
    EXPECT_THAT(asked, ElementsAre("A " + to_string(stub), "B " + to_string(stub)));
}

// The table's own useful answer asks nobody; a record the name lookup cannot answer is
// asked about as a record.
TEST_F(OtherProvidersTest, ATypeNameRecordIsAskedAboutAsARecord) {
    auto lookup = Lookup({}, {{u"Probe.R", true}}, {});
    EXPECT_TRUE(lookup->GetXamlTypeByType(TypeName{u"Quillet.MainPage", TypeKind::Metadata}));
    EXPECT_TRUE(asked.empty());

    auto type = lookup->GetXamlTypeByType(TypeName{u"Probe.Q", TypeKind::Metadata});
    EXPECT_FALSE(type);
    EXPECT_THAT(asked, ElementsAre("A Probe.Q", "B Probe.Q", "C Probe.Q", "A record Probe.Q",
                                   "B record Probe.Q", "C record Probe.Q"));
    EXPECT_EQ(AnsweredBy(lookup->GetXamlTypeByType(TypeName{u"Probe.R", TypeKind::Metadata})), "B");
}

} // namespace
