// The engine's precompiled header with the headers that the windows and scenes include most, compiled once
// for the folders from the UI up.
#pragma once

#include "engine/Precompiled.h"

#include <algorithm>

#include "client/ClientViews.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "data/codex/Codex.h"
#include "engine/async/Routine.h"
#include "engine/async/Scheduler.h"
#include "engine/async/Task.h"
#include "engine/core/Lifetime.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/Widget.h"
#include "engine/text/RichText.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "foundation/scene/SceneExtensions.h"
#include "ui/UIManager.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/RegisterWindow.h"
#include "ui/assets/UIAssetRoot.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/messages/MessageBoxUIAsset.h"
#include "ui/widgets/SmallControls.h"
#include "ui/widgets/StandardCorvelButton.h"
#include "ui/widgets/WindowFrame.h"
