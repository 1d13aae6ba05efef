// What the instance, group and battle families share: the run that a reference names, and group travel.
#pragma once

#include <boost/json/object.hpp>
#include <string>

#include "foundation/binary/VarnObject.h"
#include "game/InstanceRuns.h"

namespace corvel::standin {

struct CommandContext;

/// The player's active run in the instance that the reference names; NOT_IN_INSTANCE without one.
boost::json::object& RunOf(CommandContext& context, const InstanceReference& reference);
/// The player's run in a group or guild instance.
boost::json::object& GroupRunOf(CommandContext& context, const InstanceReference& reference);
/// The group or guild instance's shared record; NOT_FOUND when there is none.
boost::json::object& GroupRecord(CommandContext& context, const InstanceReference& reference);
/// A formation fights in one instance at a time: FORMATION_LOCKED when a run of another instance than the
/// given one uses it.
void RequireFreeFormation(CommandContext& context, std::string_view formationID, std::string_view instanceID);
/// Travel in a group or guild instance; the group's completed nodes count for everyone.
VarnObject GroupTravel(CommandContext& context, const InstanceReference& reference,
                       const std::string& nodeID);

}  // namespace corvel::standin
