/*
 * Gives tutorial states their common tools: enter and leave signals, numbered localisation keys,
 * dialogs, popups and a lock that leaves one button usable. Dialogs and popups are created
 * asynchronously by the navigator, which calls back once to configure the screen and once with the
 * result. Those callbacks hold a lifetime token and do nothing once the state is destroyed. While
 * the state lives, the close callback also runs when no screen could be made, so a sequence
 * waiting for it can go on.
 */
#include "level_ui/tutorial/BaseFTUEState.hpp"

#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "foundation/localisation/LocalisationService.hpp"
#include "foundation/signals/FTUEStateEnterSignal.hpp"
#include "foundation/signals/FTUEStateLeaveSignal.hpp"
#include "foundation/text/Format.hpp"
#include "level/selection/IFunnelProgressProvider.hpp"
#include "level_ui/tutorial/FTUEMessageCanvasController.hpp"
#include "level_ui/tutorial/FTUEPopupCanvasController.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/storyboard/Navigator.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"

namespace kq::qb::ftue {

namespace {

// Pads with leading zeros and never cuts: 7 with four digits gives "0007", 12345 stays as it is.
std::string Padded(int value, size_t digits) {
    std::string text = std::to_string(value);
    if (text.size() < digits) text.insert(text.begin(), digits - text.size(), '0');
    return text;
}

// Bundles the injected services for the other constructor. Without a localisation service
// getPhrase stays empty, and texts then fall back to their keys.
BaseFTUEState::Services ServicesOf(di::SignalBus& signalBus, di::Container& diContainer,
                                   lib::localisation::LocalisationService* localisationService,
                                   level::IFunnelProgressProvider* funnelProgressProvider, storyboard::Navigator* navigator) {
    BaseFTUEState::Services services;
    services.signalBus = &signalBus;
    services.diContainer = &diContainer;
    if (localisationService != nullptr) {
        // Holds the plain pointer, so the localisation service must outlive the state.
        services.getPhrase = [localisationService](const std::string& key) -> std::optional<std::string> {
            std::string phrase;
            if (localisationService->TryGetPhrase(key, phrase)) return phrase;
            return std::nullopt;
        };
    }
    services.funnelProgressProvider = funnelProgressProvider;
    // Looked up in the container because the constructor takes no configuration provider;
    // TryResolve allows for its absence.
    services.configuration = ReadConfiguration(diContainer.TryResolve<lib::configuration::ConfigsProvider>());
    services.navigator = navigator;
    return services;
}

// Runs the call once, when the screen starts to disappear.
void OnceWhenItDisappears(::qb::ui::framework::BaseCanvasController& screen, std::function<void()> call) {
    // The listener needs its own id to take itself off, but the id is known only after AddListener
    // returns. The shared value is filled in then and read when the event fires.
    auto id = std::make_shared<::ui::Event<::qb::ui::framework::BaseCanvasController&>::ListenerId>(0);
    *id = screen.OnWillDisappear.AddListener([call = std::move(call), id, &screen](::qb::ui::framework::BaseCanvasController&) {
        screen.OnWillDisappear.RemoveListener(*id);
        call();
    });
}

}  // namespace

BaseFTUEState::BaseFTUEState(di::SignalBus& signalBus, di::Container& diContainer,
                             lib::localisation::LocalisationService* localisationService,
                             level::IFunnelProgressProvider* funnelProgressProvider, storyboard::Navigator* navigator)
    : BaseFTUEState(ServicesOf(signalBus, diContainer, localisationService, funnelProgressProvider, navigator)) {}

BaseFTUEState::BaseFTUEState(Services services) : services_(std::move(services)) {
    // Services passed in directly may lack a configuration; this fills the gap as if there were no
    // provider.
    if (services_.configuration == nullptr) services_.configuration = ReadConfiguration(nullptr);
}

// Turns off the callbacks that the navigator or a screen may still hold for this state.
BaseFTUEState::~BaseFTUEState() { lifetime_.End(); }

void BaseFTUEState::Enter() {
    SequenceableState::Enter();
    // Fired after the base class has entered; Leave keeps the same order.
    if (services_.signalBus != nullptr) services_.signalBus->Fire(lib::signals::FTUEStateEnterSignal{});
}

void BaseFTUEState::Leave() {
    SequenceableState::Leave();
    if (services_.signalBus != nullptr) services_.signalBus->Fire(lib::signals::FTUEStateLeaveSignal{});
}

std::string BaseFTUEState::LocalizedKey(const std::string& baseString, int level, int uiCount) {
    // Both numbers are zero-based in code and one-based in the key: level 11 with uiCount 2 fills
    // in "0012" and "03".
    return lib::Format(baseString, Padded(level + 1, 4), Padded(uiCount + 1, 2));
}

std::string BaseFTUEState::GetLocalized(const std::string& baseString, int level, int uiCount) const {
    const std::string key = LocalizedKey(baseString, level, uiCount);
    if (services_.getPhrase) {
        if (auto phrase = services_.getPhrase(key)) return *phrase;
    }
    // An untranslated phrase shows its key, which makes the gap visible on screen.
    return key;
}

int BaseFTUEState::CurrentLevel() const {
    // Without a provider the level counts as 0, so keys are built with "0001".
    return services_.funnelProgressProvider != nullptr ? services_.funnelProgressProvider->CurrentLevel() : 0;
}

std::function<void()> BaseFTUEState::Guard(std::function<void()> call) const {
    // Captures the token and the call but not this, so the result may still be invoked after the
    // state is gone; it then does nothing.
    return [token = lifetime_.Token(), call = std::move(call)] {
        if (token.Alive() && call) call();
    };
}

void BaseFTUEState::ShowDialog(int dialogIndex, std::function<void()> onClose, bool metagameFtue, bool closeOnClick) {
    // No dialog can appear, so it counts as closed at once and the caller's sequence continues.
    if (services_.navigator == nullptr) {
        if (onClose) onClose();
        return;
    }
    services_.navigator->PresentAsRoot<FTUEMessageCanvasController>(
        [this, token = lifetime_.Token(), dialogIndex, onClose, metagameFtue, closeOnClick](FTUEMessageCanvasController& dialog) {
            // The state went away while the dialog was loading; the dialog is left unconfigured
            // and this is not touched.
            if (!token.Alive()) return;
            dialog.ParentCanvasController = nullptr;
            ConfigureFTUEMessageCanvasController(dialog, dialogIndex, onClose, metagameFtue, closeOnClick);
        },
        [onClose, token = lifetime_.Token()](FTUEMessageCanvasController* dialog) {
            // Not made: the lesson must not wait for a dialog that never comes.
            if (dialog == nullptr && token.Alive() && onClose) onClose();
        },
        true);
}

void BaseFTUEState::ShowDialog(storyboard::CanvasController& parentCanvas, int dialogIndex, DialogConfiguration onConfiguration,
                               std::function<void()> onClose, bool metagameFtue, bool closeOnClick) {
    if (services_.navigator == nullptr) {
        if (onClose) onClose();
        return;
    }
    // The dialog is placed under the parent's canvas object, or under the parent's own object when
    // it has no canvas.
    engine::GameObject* into = &parentCanvas.GetGameObject();
    if (auto* canvas = parentCanvas.Canvas()) into = &canvas->GetGameObject();
    services_.navigator->AddChildCanvasController<FTUEMessageCanvasController>(
        parentCanvas, into,
        [this, token = lifetime_.Token(), parent = &parentCanvas, dialogIndex, onConfiguration, onClose, metagameFtue,
         closeOnClick](FTUEMessageCanvasController& dialog) {
            if (!token.Alive()) return;
            dialog.ParentCanvasController = parent;
            ConfigureFTUEMessageCanvasController(dialog, dialogIndex, onClose, metagameFtue, closeOnClick);
            // Runs last, so the caller can override the texts and the alignment set just before.
            if (onConfiguration) onConfiguration(dialog);
        },
        [onClose, token = lifetime_.Token()](FTUEMessageCanvasController* dialog) {
            // As for a root dialog: if none was made, onClose runs here, since there is no screen
            // whose disappearance could trigger it.
            if (dialog == nullptr && token.Alive() && onClose) onClose();
        });
}

void BaseFTUEState::ConfigureFTUEMessageCanvasController(FTUEMessageCanvasController& canvas, int dialogIndex,
                                                        std::function<void()> onClose, bool metagameFtue, bool closeOnClick) {
    // Played during configuration, so a dialog that could not be made stays silent. ShowPopup
    // instead plays its sound before it asks for the screen.
    if (services_.signalBus != nullptr) services_.signalBus->Fire(lib::audio::PlayAudioEventSignal(DialogSound, 1.0f, false));
    if (services_.diContainer != nullptr) services_.diContainer->InjectInto(canvas);
    const char* message = metagameFtue ? LOCA_KEY_METAGAME_DIALOG_DESCRIPTION : LOCA_KEY_BUBBLESHOOTER_DIALOG_DESCRIPTION;
    // The key is stored beside the text, so the dialog still knows its phrase after translation.
    canvas.messageKey = LocalizedKey(message, CurrentLevel(), dialogIndex);
    canvas.SetMessage(GetLocalized(message, CurrentLevel(), dialogIndex));
    canvas.SetContinue(GetLocalized(LOCA_KEY_FTUE_DIALOG_CONTINUE, CurrentLevel(), dialogIndex));
    canvas.SetAlignment(FTUEDialogPanel::Alignment::Center);
    // Tied to the disappearance rather than to the click, so any way of closing the dialog counts.
    // The guard drops the call if the state is destroyed first.
    if (onClose) OnceWhenItDisappears(canvas, Guard(std::move(onClose)));
    // The click only asks the dialog to close; onClose is not called from here.
    if (closeOnClick) canvas.OnClick.AddListener([&canvas] { canvas.CloseFTUEMessage(); });
}

void BaseFTUEState::ShowPopup(const std::string& contentTemplate, int popupIndex, std::function<void()> onClose, bool metagameFtue) {
    if (services_.signalBus != nullptr) services_.signalBus->Fire(lib::audio::PlayAudioEventSignal(PopupSound, 1.0f, false));
    if (services_.navigator == nullptr) {
        if (onClose) onClose();
        return;
    }
    services_.navigator->PresentAsRoot<FTUEPopupCanvasController>(
        [this, token = lifetime_.Token(), contentTemplate, popupIndex, onClose, metagameFtue](FTUEPopupCanvasController& popup) {
            // Like the dialogs, a popup that arrives after the state has gone gets no texts,
            // content or close callback.
            if (!token.Alive()) return;
            if (services_.diContainer != nullptr) services_.diContainer->InjectInto(popup);
            const int level = CurrentLevel();
            const char* headline = metagameFtue ? LOCA_KEY_METAGAME_POPUP_HEADLINE : LOCA_KEY_BUBBLESHOOTER_POPUP_HEAD;
            popup.headlineKey = LocalizedKey(headline, level, popupIndex);
            popup.SetHeadline(GetLocalized(headline, level, popupIndex));
            popup.SetDescription(GetLocalized(
                metagameFtue ? LOCA_KEY_METAGAME_POPUP_DESCRIPTION : LOCA_KEY_BUBBLESHOOTER_POPUP_DESCRIPTION, level, popupIndex));
            popup.SetContent(contentTemplate);
            if (onClose) OnceWhenItDisappears(popup, Guard(onClose));
        },
        [onClose, token = lifetime_.Token()](FTUEPopupCanvasController* popup) {
            // Covers only the failed load; a popup that was made reports through its
            // disappearance.
            if (popup == nullptr && token.Alive() && onClose) onClose();
        },
        true);
}

// Makes one button the only usable control of a screen until it is pressed. The whole screen is
// switched off, and a CanvasGroup on the button that ignores its parent groups exempts the button
// from that. The first press undoes both and then runs onPressed.
void BaseFTUEState::ForceInteractionWithButton(::qb::ui::framework::BaseCanvasController& topCanvasController, ::ui::Button& button,
                                               std::function<void()> onPressed) {
    topCanvasController.ChangeInteractableState(false);
    engine::GameObject& object = button.GetGameObject();
    auto* group = object.GetComponent<::ui::CanvasGroup>();
    // Remembered because the undo differs: a group added here is destroyed, while one that was
    // already there gets its old values back.
    const bool added = group == nullptr;
    struct Saved {
        bool ignoreParentGroups = false, interactable = true, blocksRaycasts = true;
    } saved;
    if (added) {
        group = &object.AddComponent<::ui::CanvasGroup>();
    } else {
        // Taken before the overwrite below; a group that was not interactable, for example,
        // returns to that state after the press.
        saved = {group->ignoreParentGroups, group->interactable, group->blocksRaycasts};
    }
    group->ignoreParentGroups = true;
    group->interactable = true;
    group->blocksRaycasts = true;

    // Shared for the same reason as in OnceWhenItDisappears: the listener removes itself by an id
    // it gets only after being added.
    auto id = std::make_shared<::ui::Event<>::ListenerId>(0);
    // The screen, the group and the button may be destroyed before the press, so each is held by a
    // reference and checked before it is restored.
    auto top = engine::ObjectRef<::qb::ui::framework::BaseCanvasController>(&topCanvasController);
    auto groupRef = engine::ObjectRef<::ui::CanvasGroup>(group);
    ::ui::Button* pressed = &button;
    auto buttonRef = engine::ObjectRef<::ui::Button>(&button);
    *id = button.onClick.AddListener([id, top, groupRef, buttonRef, pressed, added, saved, onPressed] {
        if (auto* screen = top.Get()) screen->ChangeInteractableState(true);
        if (buttonRef.Get() != nullptr) pressed->onClick.RemoveListener(*id);
        if (auto* g = groupRef.Get()) {
            if (added) {
                if (engine::SceneManager* scenes = engine::SceneManager::Current()) scenes->Destroy(*g);
            } else {
                g->ignoreParentGroups = saved.ignoreParentGroups;
                g->interactable = saved.interactable;
                g->blocksRaycasts = saved.blocksRaycasts;
            }
        }
        // Runs last, when the screen is usable again, so it may lock another button straight away.
        // It is not tied to the state's lifetime, unlike the close callbacks above.
        if (onPressed) onPressed();
    });
}

}  // namespace kq::qb::ftue
