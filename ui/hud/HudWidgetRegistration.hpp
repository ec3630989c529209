#pragma once
// The class names the HUD widget templates (content/commons_ui, written by
// tools/content/make_hud_widgets.py) give their components, with the fields and references each
// reads. Screens that nest the widgets register these once beside the interface's own classes.
#include "platform/engine/ComponentRegistry.hpp"

namespace qb::ui::metagame {

// Adds the HUD's views, the fly-to pieces they point at and the badge listeners; a registry that
// has them already is left as it is.
void RegisterHudWidgets(engine::ComponentRegistry& registry);
// Adds the chapter bar's view alone (the Village panel places the bar); a registry that has it
// already is left as it is.
void RegisterChapterProgressView(engine::ComponentRegistry& registry);

}  // namespace qb::ui::metagame
