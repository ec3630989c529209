/*
 * Checks how the factory turns bundle assets and resource files into text, bytes, records,
 * configurations, templates and live objects, and which container's dependencies they receive. The
 * fixture packs two bundles, publishes, downloads and loads them, then builds a project container
 * and a scene container below it, each binding its own Greeting. The factory resolved from a
 * container injects that container's Greeting, so comparing addresses tells the tests which
 * context did the work. Failed lookups are judged by a null result together with the log.
 */
#include <gtest/gtest.h>

#include "BundleFixture.hpp"
#include "foundation/assetentities/AssetEntityCollection.hpp"
#include "foundation/assetentities/AssetEntityCollectionNames.hpp"
#include "foundation/assets/AssetBundleService.hpp"
#include "foundation/assets/AssetFactory.hpp"
#include "foundation/backend/TitleDataReceivedSignal.hpp"
#include "foundation/configuration/ConfigsProvider.hpp"
#include "foundation/configuration/ConfigurationClasses.hpp"
#include "foundation/configuration/ConfigurationRegistration.hpp"
#include "platform/di/MemberInjection.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/SceneManager.hpp"

namespace factory_test {

// What a context hands out; each context binds its own.
struct Greeting {
    // The tests compare the address of a Greeting, not this text, to tell which container supplied
    // it.
    std::string text;
};

struct ShopTuningConfiguration : kq::lib::configuration::IAssetConfiguration {
    // The defaults differ from the packed values (30 and "authored"), so a record that was never
    // filled in cannot pass for a loaded one.
    int price = 1;
    std::string label = "default";
    const Greeting* greeting = nullptr;  // injected, not serialised

    using InjectMembers = di::Deps<Greeting&>;
    // Called by member injection after the object exists. The pointer stays null when nobody
    // injects, which is how the typed lookup is told apart from the lookup by name.
    void Construct(Greeting& g) { greeting = &g; }
};
QB_JSON_RECORD(ShopTuningConfiguration, price, label)

// A record that is no configuration.
struct RewardTable {
    std::vector<int> amounts;
};
QB_JSON_RECORD(RewardTable, amounts)

class PriceTag final : public engine::Component {
public:
    using InjectMembers = di::Deps<Greeting&>;
    void Construct(Greeting& g) { greeting = &g; }

    int amount = 0;
    const Greeting* greeting = nullptr;
    bool injectedBeforeAwake = false;

protected:
    // Awake runs once the component comes alive, so it records whether Construct had already been
    // called by then. Injection that came later would still set greeting but leave this flag
    // false.
    void Awake() override { injectedBeforeAwake = greeting != nullptr; }
};

// A plain object made with constructor injection.
struct ShopPresenter {
    using Inject = di::Deps<Greeting&>;
    explicit ShopPresenter(Greeting& g) : greeting(&g) {}
    const Greeting* greeting;
};

}  // namespace factory_test

namespace bundles_test {
namespace {

using namespace factory_test;
using kq::lib::assetbundles::AssetFactory;
using kq::lib::assetentities::AssetEntityCollection;
using kq::lib::assetentities::ShopImage;
using kq::lib::configuration::IConfiguration;
namespace registry = kq::lib::registry;

// Root and child carry the same component with different amounts, 5 and 7, so a test can see that
// each object got its own fields and that injection reaches children too.
const char* kShopEntry = R"({"name": "ShopEntry",
    "components": [{"class": "KQ.Test.Assets.PriceTag", "fields": {"amount": 5}}],
    "children": [{"name": "Badge", "components": [{"class": "KQ.Test.Assets.PriceTag", "fields": {"amount": 7}}]}]})";

// Brings the whole chain up in its constructor, so each test starts with loaded bundles, an
// additively loaded scene and both containers ready to resolve a factory.
class AssetFactoryTest : public BundleFixture {
protected:
    AssetFactoryTest() {
        kq::lib::configuration::RegisterConfiguration<ShopTuningConfiguration>(
            classes_, "KQ.Test.Assets.ShopTuningConfiguration");
        kq::lib::configuration::RegisterFoundationConfigurations(classes_);
        // The reader falls back to the value the tag already has, so an entry without "amount"
        // keeps the default of 0.
        components_.Register<PriceTag>("KQ.Test.Assets.PriceTag", [](PriceTag& tag, const nlohmann::json& fields) {
            tag.amount = fields.value("amount", tag.amount);
        });
        // Listing the class as a component and making its Construct known to member injection are
        // two separate registrations.
        di::MemberInjectors::Register<PriceTag>();

        // One asset for each outcome the lookups have to tell apart: a proper configuration, one
        // with a mistyped field, an entity collection, a record that is no configuration, text
        // that does not parse, and plain text.
        app_["commons_config"] = PackMany(
            "commons_config",
            {{"ShopTuningConfiguration", AssetKind::Json, R"({"price": 30, "label": "authored"})"},
             {"MisshapenTuning", AssetKind::Json, R"({"price": "thirty"})"},
             {"PlayfabItemsAssetEntityCollection", AssetKind::Json,
              R"({"entitiesList": [{"id": "coins_1", "components": [{"kind": "ShopImage", "sprite": "coins_1_shop"}]}]})"},
             {"RewardTable", AssetKind::Json, R"({"amounts": [1, 2, 3]})"},
             {"Unparsable", AssetKind::Json, "{not json"},
             {"readme", AssetKind::Text, "plain words"}});
        // The icon holds a zero byte, so its length of 6 is given explicitly; built from the bare
        // literal, the string would stop after the four bytes before the zero.
        app_["commons_ui"] = PackMany("commons_ui", {{"ShopEntry", AssetKind::Json, kShopEntry},
                                                     {"coin_icon", AssetKind::Bytes, std::string("\x89PNG\0\1", 6)}});
        // Copied only after both bundles were repacked, so the published set and the app's own set
        // have the same contents.
        remote_ = app_;
        Publish();
        // Expectations are used here because gtest's ASSERT macros return from the function, which
        // a constructor does not allow.
        EXPECT_EQ(RunDownload(), "ok");
        bundles_ = std::make_unique<AssetBundleService>(bus_, *service_);
        std::optional<std::string> result;
        bundles_->StartLoading([&] { result = "ok"; }, [&](const std::string& m) { result = m; });
        // The callbacks refer to the local result, so the frames that deliver the report have to
        // run before the constructor ends.
        for (int frame = 0; frame < 50 && !result; ++frame) loop_.RunFrame();
        EXPECT_EQ(result, "ok");

        scenes_.RegisterScene("shop", 0, {});
        scenes_.LoadScene("shop", engine::LoadSceneMode::Additive);
        loop_.RunFrames(2);

        project_.Bus().DeclareSignal<kq::lib::backend::TitleDataReceivedSignal>();
        project_.Bind<registry::ClassRegistry>().FromInstance(classes_);
        project_.Bind<engine::SceneManager>().FromInstance(scenes_);
        project_.Bind<engine::ComponentRegistry>().FromInstance(components_);
        project_.Bind<AssetBundleService>().FromInstance(*bundles_);
        project_.Bind<Greeting>().FromInstance(projectGreeting_);
        // Each direct child container gets a binding of its own and with it a factory of its own.
        // With one factory shared by both, scene objects would receive the project's Greeting.
        project_.BindInterfacesAndSelfTo<AssetFactory>().AsSingle().CopyIntoDirectSubContainers();
        scene_ = std::make_unique<di::Container>(project_);
        // Hides the project's Greeting for whatever is resolved through the scene container.
        scene_->Bind<Greeting>().FromInstance(sceneGreeting_);
    }
    // The scene container is ended first, since it resolves through its parent and must not
    // outlive the parent's bindings.
    ~AssetFactoryTest() override {
        scene_->End();
        project_.End();
    }

    AssetFactory& ProjectFactory() { return project_.Resolve<AssetFactory>(); }
    AssetFactory& SceneFactory() { return scene_->Resolve<AssetFactory>(); }

    engine::SceneManager scenes_{loop_};
    registry::ClassRegistry classes_;
    engine::ComponentRegistry components_;
    std::unique_ptr<AssetBundleService> bundles_;
    Greeting projectGreeting_{"project"};
    Greeting sceneGreeting_{"shop scene"};
    // Members are destroyed in reverse order. The containers come after the objects bound into
    // them by reference, and the scene container after its parent, so nothing they point at is
    // gone before they are.
    di::Container project_;
    std::unique_ptr<di::Container> scene_;
};

TEST_F(AssetFactoryTest, AConfigurationByNameIsInjectedFromItsContextButATypedLookupIsNot) {
    ASSERT_NE(&ProjectFactory(), &SceneFactory());
    // The interface and the class resolve to one instance, so code asking for the asset source
    // shares the project's factory.
    EXPECT_EQ(&project_.Resolve<kq::lib::configuration::IAssetSource>(), &ProjectFactory());

    // The lookup without a type picks the class from the registry by itself and returns a base
    // pointer, hence the cast; a wrong class would give null here.
    const auto fromProject = std::dynamic_pointer_cast<ShopTuningConfiguration>(ProjectFactory().GetAsset("ShopTuningConfiguration"));
    ASSERT_TRUE(fromProject);
    EXPECT_EQ(fromProject->price, 30);
    EXPECT_EQ(fromProject->label, "authored");
    EXPECT_EQ(fromProject->greeting, &projectGreeting_);

    const auto fromScene = std::dynamic_pointer_cast<ShopTuningConfiguration>(SceneFactory().GetAsset("ShopTuningConfiguration"));
    ASSERT_TRUE(fromScene);
    EXPECT_EQ(fromScene->greeting, &sceneGreeting_);

    // Naming the type only deserialises the record: price is filled from the asset, but Construct
    // is not called even though the scene has a Greeting to offer.
    const auto typed = SceneFactory().GetAsset<ShopTuningConfiguration>("ShopTuningConfiguration");
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->price, 30);
    EXPECT_EQ(typed->greeting, nullptr);

    // The configuration provider loads through the same form and keeps what it got.
    kq::lib::configuration::ConfigsProvider provider(ProjectFactory(), project_.Bus(), classes_);
    const auto provided = provider.Get<ShopTuningConfiguration>();
    ASSERT_TRUE(provided);
    EXPECT_EQ(provided->greeting, &projectGreeting_);
    // The same pointer comes back, so the second request was not loaded afresh.
    EXPECT_EQ(provider.Get<ShopTuningConfiguration>(), provided);
    // Several assets can share the collection class, so this one is asked for by its name and not
    // by its type alone.
    const auto items = provider.Get<AssetEntityCollection>(kq::lib::assetentities::AssetEntityCollectionNames::PLAYFAB_ITEMS);
    ASSERT_TRUE(items);
    ASSERT_TRUE(items->Get("coins_1"));
    EXPECT_EQ(items->Get("coins_1")->GetComponent<ShopImage>()->Sprite(), "coins_1_shop");
}

TEST_F(AssetFactoryTest, LookupsByNameGiveEachFormOrNothing) {
    AssetFactory& factory = ProjectFactory();
    EXPECT_EQ(*factory.GetAsset<TextAsset>("readme"), "plain words");
    EXPECT_EQ(*factory.GetAsset<BytesAsset>("coin_icon"), (BytesAsset{0x89, 'P', 'N', 'G', 0, 1}));
    EXPECT_EQ(factory.GetAsset<JsonAsset>("readme"), nullptr);  // a text asset is no record
    EXPECT_EQ(factory.GetAsset<RewardTable>("RewardTable")->amounts, (std::vector<int>{1, 2, 3}));
    // The asset is packed as plain JSON; the requested type decides that it is read as a template.
    EXPECT_EQ(factory.GetAsset<engine::Template>("ShopEntry")->Root().name, "ShopEntry");

    struct Case {
        const char* what;
        std::function<bool()> gaveNothing;
        const char* logged;  // null: nothing is logged
    };
    // Each lookup is wrapped in a function so that it runs inside the loop, after the log size has
    // been noted. The mistyped field is reported with the asset, the class and the field name.
    const std::vector<Case> cases = {
        {"an empty name", [&] { return !factory.GetAsset<TextAsset>("") && !factory.GetAsset(""); }, nullptr},
        {"an unlisted asset", [&] { return !factory.GetAsset("Nowhere"); },
         "No Asset Bundle found for asset 'Nowhere'. For new assets, please build asset bundles at least once after adding them."},
        {"an asset of no configuration class", [&] { return !factory.GetAsset("RewardTable"); },
         "Asset 'RewardTable' is no configuration asset"},
        {"a JSON asset that is no JSON", [&] { return !factory.GetAsset<RewardTable>("Unparsable"); },
         "Asset 'Unparsable' is not valid JSON"},
        {"a field of the wrong type", [&] { return !factory.GetAsset<ShopTuningConfiguration>("MisshapenTuning"); },
         "Asset 'MisshapenTuning' cannot be read as KQ.Test.Assets.ShopTuningConfiguration: price"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = log_.Entries().size();
        EXPECT_TRUE(c.gaveNothing());
        if (c.logged == nullptr) {
            // An empty name counts as "no asset wanted" and has to stay silent, so even an
            // unrelated new entry would fail this case.
            EXPECT_EQ(log_.Entries().size(), before);
        } else {
            EXPECT_TRUE(Logged(c.logged));
        }
    }

    // After Reset nothing is loaded: lookups give nothing, and an asset handed out earlier stays valid.
    const auto kept = factory.GetAsset<TextAsset>("readme");
    bundles_->Reset([] {}, [](const std::string&) {});
    EXPECT_EQ(factory.GetAsset<TextAsset>("readme"), nullptr);
    EXPECT_EQ(factory.GetAsset("ShopTuningConfiguration"), nullptr);
    EXPECT_EQ(*kept, "plain words");
}

TEST_F(AssetFactoryTest, TemplatesAreBuiltWithEveryComponentInjectedBeforeItWakes) {
    AssetFactory& factory = SceneFactory();
    engine::GameObject& shelf = scenes_.CreateObject("Shelf");
    // The scene's factory is used, so the root's tag and the child's tag must both point at the
    // scene's Greeting.
    engine::GameObject* entry = factory.Instantiate("ShopEntry", &shelf.GetTransform());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetTransform().Parent(), &shelf.GetTransform());
    const auto* tag = entry->GetComponent<PriceTag>();
    // Reached through the first child, the Badge object, because GetComponent on the entry gives
    // the root's own tag.
    const auto* badge = entry->GetTransform().GetChild(0).GetGameObject().GetComponent<PriceTag>();
    ASSERT_TRUE(tag && badge);
    EXPECT_EQ(tag->amount, 5);
    EXPECT_EQ(badge->amount, 7);
    for (const PriceTag* t : {tag, badge}) {
        EXPECT_EQ(t->greeting, &sceneGreeting_);
        EXPECT_TRUE(t->injectedBeforeAwake);
    }

    // Built without a parent and by the project's factory: the position is taken as given, and the
    // Greeting follows the factory although the object is not tied to any container.
    engine::GameObject* placed = ProjectFactory().Instantiate("ShopEntry", {1, 2, 0}, engine::Quaternion(), nullptr);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetTransform().Position(), (engine::Vector3{1, 2, 0}));
    EXPECT_EQ(placed->GetComponent<PriceTag>()->greeting, &projectGreeting_);

    const auto prefab = factory.GetAsset<engine::Template>("ShopEntry");
    // This form takes a template already loaded and returns the requested component of the new
    // object instead of the object.
    PriceTag* typed = factory.Instantiate<PriceTag>(*prefab, {}, engine::Quaternion(), nullptr);
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->greeting, &sceneGreeting_);
    // Adds the tag to the existing shelf and makes no new object, which the child count at the end
    // relies on.
    EXPECT_EQ(factory.InstantiateComponent<PriceTag>(shelf).greeting, &sceneGreeting_);
    EXPECT_EQ(factory.Instantiate<ShopPresenter>()->greeting, &sceneGreeting_);

    // A template no bundle lists: nothing after the error, and no object is made.
    const int roots = scenes_.GetActiveScene().RootCount();
    EXPECT_EQ(factory.Instantiate("MissingEntry", &shelf.GetTransform()), nullptr);
    EXPECT_EQ(factory.Instantiate("MissingEntry", {}, engine::Quaternion(), nullptr), nullptr);
    EXPECT_TRUE(Logged("No Asset Bundle found for asset 'MissingEntry'"));
    EXPECT_EQ(scenes_.GetActiveScene().RootCount(), roots);
    // Only the first entry was placed under the shelf; a half-built object left by a failed call
    // would raise the count to 2.
    EXPECT_EQ(shelf.GetTransform().ChildCount(), 1);
}

}  // namespace
}  // namespace bundles_test

namespace bundles_test {
namespace {

// The resources folder is looked at before the bundles: what shows before any bundle is ready
// (the bootstrap storyboard, its root's template) is served from there, and a resource shadows a
// bundle asset of its name.
TEST_F(AssetFactoryTest, TheResourcesFolderIsServedBeforeTheBundles) {
    const fs::path resources = Root() / "resources";
    // The quotes are part of the file. Read as text, the resource comes back with them, so the raw
    // content is served and not the parsed JSON string.
    WriteText(resources / "readme.json", "\"resource words\"");
    // Shares its name with a bundle asset whose price is 30, so reading 99 shows which source was
    // used.
    WriteText(resources / "ShopTuningConfiguration.json", R"({"price": 99, "label": "resource"})");
    WriteText(resources / "BootRoot.json",
              R"({"name": "BootRoot", "components": [{"class": "KQ.Test.Assets.PriceTag", "fields": {"amount": 3}}]})");
    WriteText(resources / "Broken.json", "{not json");
    // Lies one level above the resources folder, where "../outside" would lead. The file really
    // exists, so an empty result means the name was refused and not that nothing was found.
    WriteText(Root() / "outside.json", "\"outside\"");
    AssetFactory& factory = SceneFactory();

    EXPECT_EQ(*factory.GetAsset<TextAsset>("readme"), "\"resource words\"");
    EXPECT_EQ(factory.GetAsset<ShopTuningConfiguration>("ShopTuningConfiguration")->price, 99);
    const auto byName = std::dynamic_pointer_cast<ShopTuningConfiguration>(factory.GetAsset("ShopTuningConfiguration"));
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->label, "resource");
    // Coming from a file changes nothing about injection: the lookup by name still fills in the
    // Greeting of the factory's own context.
    EXPECT_EQ(byName->greeting, &sceneGreeting_);
    // Not in the resources: the bundle's.
    EXPECT_EQ(*factory.GetAsset<BytesAsset>("coin_icon"), (BytesAsset{0x89, 'P', 'N', 'G', 0, 1}));
    EXPECT_EQ(factory.GetAsset<engine::Template>("ShopEntry")->Root().name, "ShopEntry");
    // A template only the resources hold is built and injected like a bundle's.
    engine::GameObject* root = factory.Instantiate("BootRoot");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->GetComponent<PriceTag>(), nullptr);
    EXPECT_EQ(root->GetComponent<PriceTag>()->amount, 3);
    EXPECT_EQ(root->GetComponent<PriceTag>()->greeting, &sceneGreeting_);

    struct Case {
        const char* what;
        std::function<bool()> gaveNothing;
        const char* logged;
    };
    // The expected texts are fragments of the logged messages. The refused name and the unknown
    // name both end in the bundle lookup's error, while the broken file is reported as a resource.
    const std::vector<Case> cases = {
        {"a resource that is no JSON", [&] { return !factory.GetAsset<engine::Template>("Broken"); },
         "Resource 'Broken' in"},
        {"a name that would leave the folder", [&] { return !factory.GetAsset<TextAsset>("../outside"); },
         "No Asset Bundle found for asset '../outside'"},
        {"neither a resource nor a bundle asset", [&] { return !factory.GetAsset<TextAsset>("Nowhere"); },
         "No Asset Bundle found for asset 'Nowhere'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(c.gaveNothing());
        EXPECT_TRUE(Logged(c.logged));
    }
    // A resource written later in the run is found once it is there.
    EXPECT_FALSE(factory.GetAsset<TextAsset>("LateResource"));
    // The same name has just failed, so a miss must not be remembered; caching it would hide the
    // file written here.
    WriteText(resources / "LateResource.json", "{}");
    ASSERT_TRUE(factory.GetAsset<TextAsset>("LateResource"));
    EXPECT_EQ(*factory.GetAsset<TextAsset>("LateResource"), "{}");
}

}  // namespace
}  // namespace bundles_test
