#include "screens/world/settings/AgreementWindow.h"

#include "engine/scene/Fields.h"
#include "engine/ui/text/Text.h"
#include "ui/widgets/SmallControls.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel {

AgreementWindowAsset::AgreementWindowAsset(std::string title, std::string message)
    : AbstractWindowedUIAsset(SCENE), title(std::move(title)), message(std::move(message)) {}

std::shared_ptr<AgreementWindowAsset> AgreementWindowAsset::CreateAndShowInScene(std::string title,
                                                                                 std::string message) {
    return CreateAndShow<AgreementWindowAsset>(std::move(title), std::move(message));
}

void AgreementWindowAsset::Agreed() {
    auto keep = SharedWindow();  // A handler may drop the caller's last hold.
    OnAgreed.Raise();
    Close();
}

void AgreementWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields.Optional("title", title);
    fields.Optional("message", message);
    fields("agreementText", agreementText);
    fields("titleText", titleText);
    fields.Optional("closeButton", closeButton);
    fields("agreedButton", agreedButton);
    fields("declineButton", declineButton);
}

void AgreementWindow::OnSetup() {
    auto window = TypedAsset();
    if (!window) return;
    title = window->Title();
    message = window->Message();
    titleText->SetText(title);
    agreementText->SetText(message);
    agreedButton->onClick.Remove(this, &AgreementWindow::Agree);
    declineButton->onClick.Remove(this, &AgreementWindow::Decline);
    agreedButton->onClick.Add(this, &AgreementWindow::Agree);
    declineButton->onClick.Add(this, &AgreementWindow::Decline);
}

void AgreementWindow::Agree() {
    if (auto window = TypedAsset()) window->Agreed();
}

void AgreementWindow::Decline() {
    if (auto window = TypedAsset()) window->Close();
}

void AgreementWindow::OnDestroy() {
    if (auto* button = agreedButton.Get()) button->onClick.Remove(this, &AgreementWindow::Agree);
    if (auto* button = declineButton.Get()) button->onClick.Remove(this, &AgreementWindow::Decline);
    UIAssetRoot::OnDestroy();
}

}  // namespace corvel
