/*
 * Shows a title and a text and reports agreement to the caller through the asset's event. Agree
 * goes to the asset, which raises OnAgreed before it closes; Decline closes the window without
 * raising it.
 */
#include "screens/world/settings/AgreementWindow.h"

#include "engine/scene/Fields.h"
#include "engine/ui/text/Text.h"
#include "ui/widgets/SmallControls.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel {

void AgreementWindowAsset::Agreed() {
    auto keep = SharedWindow();  // A handler may drop the caller's last hold.
    OnAgreed.Raise();
    Close();
}

void AgreementWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields.Optional("title", title);
    fields.Optional("message", message);
    fields.Action("Agree", OnAsset(&AgreementWindowAsset::Agreed));
    fields.Action("Decline", [this] { CloseWindow(); });
}

// The asset's texts replace any title and message read through Describe.
void AgreementWindow::OnSetup() {
    auto window = TypedAsset();
    if (!window) return;
    title = window->Title();
    message = window->Message();
    titleText->SetText(title);
    agreementText->SetText(message);
}

}  // namespace corvel
