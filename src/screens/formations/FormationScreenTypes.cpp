/*
 * Makes the formation screens known to the application in one call. Component types go into the
 * type registry under their names, and windows are registered with the identifiers by which other
 * screens open them. The editor gets its own opener because it takes a callback.
 */
#include "screens/formations/FormationScreenTypes.h"

#include <functional>
#include <memory>

#include "engine/core/Application.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "screens/ScreenWindows.h"
#include "screens/formations/FormationAllyIcon.h"
#include "screens/formations/FormationAllySelect.h"
#include "screens/formations/FormationInfoWindows.h"
#include "screens/formations/FormationWindow.h"
#include "screens/items/VerticalItemsList.h"
#include "ui/assets/RegisterWindow.h"
#include "ui/widgets/SmallControls.h"
#include "ui/widgets/StandardCorvelButton.h"
#include "ui/widgets/WindowFrame.h"

namespace corvel {

void RegisterFormationScreenTypes(engine::Application& app) {
    auto& types = app.Types();
    types.Register<FormationAllyIcon>("FormationAllyIcon");
    types.Register<FormationAllyTile>("FormationAllyTile");
    types.Register<FormationListItem>("FormationListItem");
    types.Register<FormationRestrictionTile>("FormationRestrictionTile");
    // Registered without a window identifier: the editor creates the picker's asset itself and
    // shows it directly.
    RegisterWindow<FormationAllySelect>(app);
    RegisterWindow<Formation>(app, ScreenWindows::FORMATIONS);
    // The pre-instance window hears each time the editor leaves its stack, to choose its formation again.
    Windows::Register(app, ScreenWindows::FORMATION_EDITOR, [](std::function<void()> onClosed) {
        auto editor = FormationWindowAsset::CreateAndShowInScene();
        // An opener may pass an empty callback, and calling an empty std::function would throw.
        // The handler keeps its own copy, since the parameter ends with this call.
        if (onClosed) editor->OnPoppedEvent.Add(editor, [onClosed] { onClosed(); });
    });
    RegisterWindow<FormationItemInfoWindow>(app, ScreenWindows::FORMATION_ITEM_INFO);
    RegisterWindow<ItemSetInfoWindow>(app, ScreenWindows::ITEM_SET_INFO);
}

}  // namespace corvel
