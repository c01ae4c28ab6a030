#include "wheel/ArrowItem.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/GameObject.h"
#include "platform/text/Unicode.h"
#include "wheel/AnimationLuckyWheel.h"
#include "wheel/HeaderLuckyWheel.h"

namespace karuvel {

void ArrowItem::OnTriggerEnter2D(engine::Collider2D* other) {
    // Each segment's collider sits on a direct child of the segment, which carries the segment's name.
    engine::GameObject* segmento = other && other->gameObject() ? other->gameObject()->parent() : nullptr;
    if (segmento && headerLuckyWheel) headerLuckyWheel->SetTextHeader(engine::text::ToUpper(segmento->name()));
    if (animationLuckyWheel && animationLuckyWheel->itemAudioSource)
        animationLuckyWheel->itemAudioSource->PlayOneShot(animationLuckyWheel->itemAudioClip);
}

}  // namespace karuvel
