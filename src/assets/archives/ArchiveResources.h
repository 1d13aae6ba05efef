#pragma once

namespace corvel {

class AssetBundle;

/// Offers what an archive's templates refer to as resources under the archive's name, so that the
/// same template loads wherever the archive came from: "<archive>/<sheet>/<sprite>" is a sprite of one
/// of its sheets, "<archive>/<file>.skel", ".anim" and ".wav" are its skeletons, animation states and
/// sounds. A template reaches these once its archive and the archives it depends on are loaded. An entry
/// that cannot be read is left out with a warning; the template that names it then fails to load.
void OfferArchiveResources(AssetBundle& bundle);

}  // namespace corvel
