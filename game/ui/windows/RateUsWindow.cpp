/*
 * Collects a star rating and acts on it. Awake wires the buttons, empties the stars and schedules
 * the fade of the not-now text. The first ChangeStar brings in the rate button and schedules the
 * later text; each tap stores the rating and repaints the row. Rate closes the window and may open
 * the store link.
 */
#include "game/ui/windows/RateUsWindow.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "game/common/BaseAnimation.h"
#include "game/ui/windows/StoreLink.h"

namespace game {

engine::Handle<engine::Button> RateUsWindow::DefaultButton() const {
    for (const auto& button : {notNowButton, laterButton}) {
        // A tap on a star deactivates the not-now button, and the choice then moves on to the
        // later button.
        if (button && button->Owner().ActiveInHierarchy() && button->IsInteractable()) {
            return button;
        }
    }
    return notNowButton;
}

namespace {

// The fade is not tagged with the window: once begun it runs to its end on its text.
void FadeLater(engine::TweenId window, float delay, engine::Handle<engine::UiText> text,
               float alpha) {
    // Only the wait carries the window's id, so killing that id before the delay is over cancels
    // the fade altogether.
    engine::Tweens::NewSequence()
        .AppendInterval(delay)
        .AppendCallback([text, alpha] {
            if (text) {
                engine::TweenAlpha(*text, alpha, RateUsWindow::TEXT_FADE_SECONDS);
            }
        })
        .SetId(window);
}

}  // namespace

void RateUsWindow::Awake() {
    auto self = engine::HandleOf(this);
    for (size_t i = 0; i < starsButton.size(); ++i) {
        starsButton[i]->onClick.Add([self, i] {
            if (self) {
                self->ChangeStar(static_cast<int>(i));
            }
        });
        // There must be at least as many images as star buttons; at() throws on a shorter list.
        starsImage.at(i)->sprite = unfullStarSprite;
    }
    rateButton->onClick.Add([self] {
        if (self) {
            self->Rate();
        }
    });
    auto close = [self] {
        if (self) {
            self->Hide();
        }
    };
    laterButton->onClick.Add(close);
    notNowButton->onClick.Add(close);
    FadeLater(this, notNowDelay, notNowText, notNowTextAlpha);
}

void RateUsWindow::ChangeStar(int number) {
    if (!isRateShow) {
        // A tap within notNowDelay, 0.5 seconds by default, also cancels the not-now fade still
        // waiting.
        engine::Tweens::Kill(this);
        notNowButton->Owner().SetActive(false);
        isRateShow = true;
        rateButton->Owner().SetActive(true);
        if (rateButtonAnimation) {
            rateButtonAnimation->Show();
        }
        FadeLater(this, laterDelay, laterText, laterTextAlpha);
    }
    // A tap on index 3 stores a rating of 4 and fills images 0 to 3; a later tap further left
    // empties the ones beyond it.
    currentRate = number + 1;
    for (size_t i = 0; i < starsButton.size(); ++i) {
        starsImage.at(i)->sprite =
            static_cast<int>(i) < number + 1 ? fullStarSprite : unfullStarSprite;
    }
}

void RateUsWindow::Rate() {
    const int rate = currentRate;
    Hide();
    // A rating of 3 just closes the window, while 4 reaches the minimum and opens the link.
    if (rate >= MIN_RATE_FOR_STORE) {
        OpenStoreLink();
    }
}

void RateUsWindow::OnDisable() {
    // Drops whatever still waits under the window's id, which includes the base class's show and
    // hide sequences.
    engine::Tweens::Kill(this);
}

void RateUsWindow::Visit(engine::FieldVisitor& v) {
    BaseWindow::Visit(v);
    v.Field("laterButton", laterButton);
    v.Field("laterText", laterText);
    v.Field("laterTextAlpha", laterTextAlpha);
    v.Field("laterDelay", laterDelay);
    v.Field("notNowButton", notNowButton);
    v.Field("notNowText", notNowText);
    v.Field("notNowTextAlpha", notNowTextAlpha);
    v.Field("notNowDelay", notNowDelay);
    v.Field("rateButton", rateButton);
    v.Field("starsButton", starsButton);
    v.Field("starsImage", starsImage);
    v.Field("fullStarSprite", fullStarSprite);
    v.Field("unfullStarSprite", unfullStarSprite);
    v.Field("rateButtonAnimation", rateButtonAnimation);
}

}  // namespace game
