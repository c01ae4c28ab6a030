/*
 * Runs the fixed-step loop and finds trigger contacts between 2D colliders. Each tick calls
 * FixedUpdate, then sweeps the colliders, then resumes the coroutines waiting for the tick. The
 * sweep rebuilds each collider's motion from the pose stored at the previous sweep, samples pairs
 * of shapes along it and gathers enter and exit events, which are delivered in time order once all
 * pairs are done. The `contacts` list carries the touching pairs from tick to tick, and enabling
 * or disabling a collider keeps the shared lists in step.
 */
#include "platform/engine/Collider2D.h"

#include "platform/engine/Log.h"
#include "platform/engine/RuntimeImpl.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr int kMaxSubsteps = 64;

struct Pose {
    Vector2 position;
    float rotation;  // degrees
};

Vector2 Rotate(Vector2 v, float degrees) {
    float r = degrees * kDegToRad;
    float c = std::cos(r);
    float s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Brings an angle into the range above -180 up to 180. Going from 350 to 10 degrees is a
// difference of -340, which becomes a turn of +20.
float WrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

Pose CurrentPose(const Collider2D& c) {
    const Transform& t = c.gameObject()->transform();
    Vector3 p = t.position();
    return {{p.x, p.y}, t.rotationZ()};
}

// A rigid motion in the plane is a rotation about one point (or a translation): following it keeps
// a part that turns about a hub on its arc instead of cutting the chord.
struct Motion {
    Pose from;
    float turn{0};
    // Set only when `rotates` is true; `shift` is set only when it is false.
    Vector2 pivot{};
    Vector2 shift{};
    bool rotates{false};

    // The turn is taken the short way round, so 200 degrees in one tick is followed as -160.
    Motion(Pose a, Pose b) : from(a), turn(WrapDegrees(b.rotation - a.rotation)) {
        // With almost no turn the determinant below comes close to zero and the pivot would fly
        // off towards infinity, so the motion is treated as a straight shift.
        if (std::fabs(turn) < 1e-4f) {
            shift = {b.position.x - a.position.x, b.position.y - a.position.y};
            return;
        }
        rotates = true;
        // (I - R) c = b - R a
        float r = turn * kDegToRad;
        float cs = std::cos(r);
        float sn = std::sin(r);
        Vector2 ra = Rotate(a.position, turn);
        Vector2 rhs{b.position.x - ra.x, b.position.y - ra.y};
        // Solves the two equations by Cramer's rule. From (2,0) to (1,1) with a turn of 90
        // degrees, ra is (0,2), rhs is (1,-1) and det is 2, which gives the pivot (1,0).
        float m00 = 1 - cs, m01 = sn, m10 = -sn, m11 = 1 - cs;
        float det = m00 * m11 - m01 * m10;
        pivot = {(rhs.x * m11 - m01 * rhs.y) / det, (m00 * rhs.y - m10 * rhs.x) / det};
    }

    // `f` runs from 0 at the start of the tick to 1 at its end. The rotation is not wrapped, which
    // does no harm as it only goes into sine and cosine.
    Pose At(float f) const {
        if (!rotates) return {{from.position.x + shift.x * f, from.position.y + shift.y * f}, from.rotation};
        Vector2 rel{from.position.x - pivot.x, from.position.y - pivot.y};
        Vector2 moved = Rotate(rel, turn * f);
        return {{pivot.x + moved.x, pivot.y + moved.y}, from.rotation + turn * f};
    }

    bool still() const { return !rotates && shift.x == 0 && shift.y == 0; }

    // How far a point that ends at `p` travelled during the motion.
    float TravelOf(Vector2 p) const {
        if (!rotates) return std::sqrt(shift.x * shift.x + shift.y * shift.y);
        // Arc length is the distance to the pivot times the angle in radians: 2 units away and 90
        // degrees give about 3.14.
        return std::hypot(p.x - pivot.x, p.y - pivot.y) * std::fabs(turn) * kDegToRad;
    }
};

struct Shape {
    bool circle;
    Vector2 centre;
    float radius;
    Vector2 half;
    float rotation;
};

// `s`: the collider's world scale, which a sweep reads once per collider.
Shape ShapeAt(const Collider2D& c, const Pose& pose, Vector3 s) {
    const bool centred = c.offset.x == 0 && c.offset.y == 0;
    // The offset is scaled first and turned afterwards, so it stays fixed relative to the object.
    Vector2 off = centred ? Vector2{0, 0} : Rotate({c.offset.x * s.x, c.offset.y * s.y}, pose.rotation);
    Shape out{};
    out.circle = c.shape == Collider2D::Shape::Circle;
    out.centre = {pose.position.x + off.x, pose.position.y + off.y};
    // A circle stays a circle under uneven scale and takes the larger axis: radius 1 at scale
    // (2,3) becomes 3.
    out.radius = c.radius * std::max(std::fabs(s.x), std::fabs(s.y));
    // fabs keeps the half sizes positive for a mirrored object with negative scale.
    out.half = {std::fabs(c.size.x * s.x) / 2, std::fabs(c.size.y * s.y) / 2};
    out.rotation = pose.rotation;
    return out;
}

Shape ShapeAt(const Collider2D& c, const Pose& pose) {
    return ShapeAt(c, pose, c.gameObject()->transform().lossyScale());
}

// The smallest half size, which sets how finely a sweep must sample. Reach below is the radius of
// a circle round the whole shape, for the distance test. A box with half sizes 3 and 4 has extent
// 3 and reach 5.
float Extent(const Shape& s) { return s.circle ? s.radius : std::min(s.half.x, s.half.y); }
float Reach(const Shape& s) { return s.circle ? s.radius : std::sqrt(s.half.x * s.half.x + s.half.y * s.half.y); }

// Parts that move together (segments of one wheel) keep their overlap for the whole tick.
bool SameMotion(const Motion& a, const Motion& b) {
    auto near = [](float x, float y) { return std::fabs(x - y) < 1e-3f; };
    if (a.rotates != b.rotates || !near(a.turn, b.turn)) return false;
    if (a.rotates) return near(a.pivot.x, b.pivot.x) && near(a.pivot.y, b.pivot.y);
    return near(a.shift.x, b.shift.x) && near(a.shift.y, b.shift.y);
}

bool CircleBox(const Shape& circle, const Shape& box) {
    Vector2 d{circle.centre.x - box.centre.x, circle.centre.y - box.centre.y};
    // Turning the difference back by the box's rotation makes the box axis-aligned, so clamping
    // gives its point nearest to the circle's centre. With half sizes (2,1) and local (3,0) that
    // point is (2,0), at distance 1: a radius of 1.5 overlaps, a radius of 1 only touches and does
    // not count.
    Vector2 local = Rotate(d, -box.rotation);
    float cx = std::clamp(local.x, -box.half.x, box.half.x);
    float cy = std::clamp(local.y, -box.half.y, box.half.y);
    float dx = local.x - cx, dy = local.y - cy;
    return dx * dx + dy * dy < circle.radius * circle.radius;
}

// Separating-axis test: two rectangles are apart exactly when their shadows are apart on one of
// their four edge directions.
bool BoxBox(const Shape& a, const Shape& b) {
    Vector2 axes[4] = {Rotate({1, 0}, a.rotation), Rotate({0, 1}, a.rotation), Rotate({1, 0}, b.rotation),
                       Rotate({0, 1}, b.rotation)};
    Vector2 d{b.centre.x - a.centre.x, b.centre.y - a.centre.y};
    // Half the length of the box's shadow on `axis`.
    auto project = [](const Shape& s, Vector2 axis) {
        Vector2 ux = Rotate({1, 0}, s.rotation), uy = Rotate({0, 1}, s.rotation);
        return s.half.x * std::fabs(ux.x * axis.x + ux.y * axis.y) +
               s.half.y * std::fabs(uy.x * axis.x + uy.y * axis.y);
    };
    for (const Vector2& axis : axes) {
        float dist = std::fabs(d.x * axis.x + d.y * axis.y);
        // Equality counts as apart, so boxes that merely share an edge do not overlap, in line
        // with the circle tests.
        if (dist >= project(a, axis) + project(b, axis)) return false;
    }
    return true;
}

bool Overlap(const Shape& a, const Shape& b) {
    if (a.circle && b.circle) {
        float dx = a.centre.x - b.centre.x, dy = a.centre.y - b.centre.y;
        float r = a.radius + b.radius;
        return dx * dx + dy * dy < r * r;
    }
    if (a.circle) return CircleBox(a, b);
    if (b.circle) return CircleBox(b, a);
    return BoxBox(a, b);
}

}  // namespace

// Compares the poses of this moment only; it neither reads nor changes the sweep's contacts.
bool Collider2D::Overlaps(const Collider2D& other) const {
    if (!gameObject() || !other.gameObject()) return false;
    return Overlap(ShapeAt(*this, CurrentPose(*this)), ShapeAt(other, CurrentPose(other)));
}

void Collider2D::OnEnable() {
    Runtime::Impl* m = CurrentImpl();
    if (!m) return;
    // Forgets the old pose, so a collider that was moved while disabled is not swept along the
    // path from there to here.
    m_hasPrev = false;
    m->colliders.push_back(this);
}

void Collider2D::OnDisable() {
    Runtime::Impl* m = CurrentImpl();
    if (!m) return;
    m->colliders.erase(std::remove(m->colliders.begin(), m->colliders.end(), this), m->colliders.end());
    // Contacts end silently when a collider goes.
    m->contacts.erase(std::remove_if(m->contacts.begin(), m->contacts.end(),
                                     [this](const Runtime::Impl::Contact& c) { return c.a == this || c.b == this; }),
                      m->contacts.end());
}

// --- the fixed step -------------------------------------------------------------------------------------

void Runtime::Impl::FixedStep() {
    constexpr std::int64_t kMaxStepsPerFrame = 10000;
    std::int64_t steps = 0;
    // Runs a tick for each whole step that has passed and leaves the rest for a later frame: with
    // a step of 20000 and 50000 us to catch up, two ticks run and 10000 us remain.
    while (fixedTimeUs + fixedDeltaUs <= timeUs) {
        if (++steps > kMaxStepsPerFrame) {
            LogWarning("fixed step: {} ticks behind, skipping ahead", (timeUs - fixedTimeUs) / fixedDeltaUs);
            // Drops the whole steps still owed but keeps the remainder, so later ticks stay on the
            // same grid.
            fixedTimeUs = timeUs - (timeUs - fixedTimeUs) % fixedDeltaUs;
            break;
        }
        fixedTimeUs += fixedDeltaUs;
        ++fixedSteps;
        inFixedStep = true;
        // The count is taken up front, so components added by a FixedUpdate wait for the next
        // tick. Indexing stays valid if the vector grows meanwhile.
        for (std::size_t i = 0, n = fixers.size(); i < n; ++i) {
            Component* c = fixers[i];
            if (!c || !c->m_enabled) continue;
            Guarded("FixedUpdate", c, [c] { c->FixedUpdate(); });
        }
        // Comes after every FixedUpdate, so the sweep sees the poses those calls have just set.
        if (!colliders.empty()) SweepContacts();
        if (fixedWaiters > 0) ResumeWaiters(detail::WaitKind::FixedUpdate);
        inFixedStep = false;
    }
}

void Runtime::Impl::SweepContacts() {
    struct Event {
        float at;  // fraction of the tick
        std::size_t order;
        Collider2D* a;
        Collider2D* b;
        bool enter;
    };
    // The static buffers keep their capacity between ticks, which spares an allocation on each
    // one.
    static thread_local std::vector<Event> events;
    static thread_local std::vector<Pose> now;
    // Each collider's scale, motion over the tick and shape at its end, worked out once rather than
    // once per pair: a wheel's segments make many pairs.
    static thread_local std::vector<Vector3> scales;
    static thread_local std::vector<Motion> motions;
    static thread_local std::vector<Shape> shapes;
    events.clear();
    now.resize(colliders.size());
    scales.resize(colliders.size());
    shapes.resize(colliders.size());
    motions.clear();
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        now[i] = CurrentPose(*colliders[i]);
        // A collider's first sweep starts from where it is now, so its motion is zero and only a
        // present overlap can count.
        if (!colliders[i]->m_hasPrev) {
            colliders[i]->m_prevPosition = now[i].position;
            colliders[i]->m_prevRotation = now[i].rotation;
        }
        scales[i] = colliders[i]->gameObject()->transform().lossyScale();
        motions.emplace_back(Pose{colliders[i]->m_prevPosition, colliders[i]->m_prevRotation}, now[i]);
        shapes[i] = ShapeAt(*colliders[i], now[i], scales[i]);
    }
    std::size_t order = 0;
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        for (std::size_t j = i + 1; j < colliders.size(); ++j) {
            Collider2D* a = colliders[i];
            Collider2D* b = colliders[j];
            // At least one of the two must be a trigger, and colliders on the same object never
            // meet.
            if (!a->isTrigger && !b->isTrigger) continue;
            if (a->gameObject() == b->gameObject()) continue;
            const Motion& ma = motions[i];
            const Motion& mb = motions[j];
            // Fine enough that no collider skips over another: at most a degree of turn and a quarter
            // of the smaller size of travel per sample.
            const Shape& sa = shapes[i];
            const Shape& sb = shapes[j];
            // Either order matches, because a collider that is disabled and enabled again moves to
            // the end of the list.
            auto it = std::find_if(contacts.begin(), contacts.end(),
                                   [&](const Contact& c) { return (c.a == a && c.b == b) || (c.a == b && c.b == a); });
            bool touching = it != contacts.end();
            // The two centres can come closer by no more than the sum of their paths. With centres
            // 10 apart and reaches of 2 and 3 the gap is 5, so a travel of 4 rules out a meeting.
            // Pairs that touch are still sampled, or their exit would be missed.
            float travel = ma.TravelOf(sa.centre) + mb.TravelOf(sb.centre);
            float gap = std::hypot(sa.centre.x - sb.centre.x, sa.centre.y - sb.centre.y) - Reach(sa) - Reach(sb);
            if (!touching && gap > travel) continue;  // too far apart to have met during the tick
            // The floor avoids a division by zero for a collider without size.
            float extent = std::max(1e-4f, std::min(Extent(sa), Extent(sb)));
            float turn = std::max(std::fabs(ma.turn), std::fabs(mb.turn));
            // A turn of 6 degrees asks for 6 samples; a travel of 1 with extent 0.5 asks for 1 /
            // 0.125 = 8, so 8 are taken. Beyond kMaxSubsteps the samples lie further apart.
            int n = static_cast<int>(std::ceil(std::max(turn / 1.0f, travel / (extent * 0.25f))));
            n = SameMotion(ma, mb) ? 1 : std::clamp(n, 1, kMaxSubsteps);
            // A collider that stays put (the wheel's pointer) has one shape for every sample.
            const std::optional<Shape> fixedA =
                ma.still() ? std::optional(ShapeAt(*a, ma.At(1), scales[i])) : std::nullopt;
            const std::optional<Shape> fixedB =
                mb.still() ? std::optional(ShapeAt(*b, mb.At(1), scales[j])) : std::nullopt;
            // Starts at 1 because the start of the tick is already covered by `touching`. The last
            // sample has f = 1, the end pose.
            for (int s = 1; s <= n; ++s) {
                float f = static_cast<float>(s) / static_cast<float>(n);
                bool overlap = Overlap(fixedA ? *fixedA : ShapeAt(*a, ma.At(f), scales[i]),
                                       fixedB ? *fixedB : ShapeAt(*b, mb.At(f), scales[j]));
                // Only changes become events, so a pair that meets and parts within one tick gives
                // both an enter and an exit.
                if (overlap == touching) continue;
                touching = overlap;
                events.push_back({f, order++, a, b, overlap});
            }
        }
    }
    // Stored before any handler runs, so a move made by a handler counts as motion of the next
    // tick.
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        colliders[i]->m_prevPosition = now[i].position;
        colliders[i]->m_prevRotation = now[i].rotation;
        colliders[i]->m_hasPrev = true;
    }
    if (events.empty()) return;
    // Puts the events of different pairs into one time line; `order` settles ties in the order
    // they were found.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& x, const Event& y) { return x.at != y.at ? x.at < y.at : x.order < y.order; });
    std::vector<Event> batch;
    // Handlers run from a local list, since a sweep started from within one would clear the shared
    // buffer.
    batch.swap(events);
    for (const Event& e : batch) {
        // A handler of an earlier event may have destroyed either collider.
        if (!e.a->IsAlive() || !e.b->IsAlive()) continue;
        // Searched afresh for each event, because handlers can change `contacts` by disabling a
        // collider.
        auto it = std::find_if(contacts.begin(), contacts.end(), [&](const Contact& c) {
            return (c.a == e.a && c.b == e.b) || (c.a == e.b && c.b == e.a);
        });
        if (e.enter && it == contacts.end()) contacts.push_back({e.a, e.b});
        if (!e.enter && it != contacts.end()) contacts.erase(it);
        auto tell = [&](Collider2D* self, Collider2D* other) {
            GameObject* o = self->gameObject();
            // A copy of the component list, so a handler may add or remove components without
            // disturbing the loop.
            std::vector<Component*> comps;
            for (int k = 0; k < o->componentCount(); ++k) comps.push_back(o->GetComponentAt(k));
            for (Component* c : comps) {
                if (c->m_destroyed || !c->m_enabled) continue;
                if (e.enter) {
                    Guarded("OnTriggerEnter2D", c, [&] { c->OnTriggerEnter2D(other); });
                } else {
                    Guarded("OnTriggerExit2D", c, [&] { c->OnTriggerExit2D(other); });
                }
            }
        };
        tell(e.a, e.b);
        // Checked again, as the first round of handlers may have destroyed one of the pair.
        if (e.a->IsAlive() && e.b->IsAlive()) tell(e.b, e.a);
    }
    batch.clear();
    // Hands the larger storage back to the static buffer, so the next tick can reuse it.
    if (events.capacity() < batch.capacity()) events.swap(batch);
}

}  // namespace engine
