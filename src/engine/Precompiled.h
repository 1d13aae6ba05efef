// The standard library and the engine's most used headers, compiled once for every target.
#pragma once

#include "engine/StandardHeaders.h"

#include "engine/core/Application.h"
#include "engine/core/Enum.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
