#include "messaging/Notification.h"

#include "core/Dont_Destroy_datos.h"
#include "platform/device/Browser.h"
#include "platform/device/WebView.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/text/DateFormat.h"
#include "platform/text/Unicode.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace karuvel {

using engine::json::Json;

namespace {

constexpr const char* kStorePrefix = "localNotification";

// Gives an empty string for a non-object, an absent key, a null or a value without a text form, so
// callers need no checks of their own; an empty id or date then fails to parse.
std::string Text(const Json& object, const char* key) {
    if (!object.is_object() || !object.contains(key) || object[key].is_null()) return {};
    return engine::json::ValueAsText(object[key]).value_or("");
}

Json ColorJson(const engine::ui::Color& c) { return Json{{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}}; }

}  // namespace

Notification::Notification()
    : typeCategories{TypeCategory::Error, TypeCategory::Info, TypeCategory::Success, TypeCategory::Warn},
      typeStateColor{{StateNotification::PendingRead, engine::ui::Color::FromBytes(173, 89, 39)},
                     {StateNotification::Read, engine::ui::Color::FromBytes(230, 149, 35)}} {}

void Notification::Start() { SetCountPendingNotification(0); }

// The count is kept even when no label is set, so CountPendingNotification works without the
// badge.
void Notification::SetCountPendingNotification(int count) {
    countPendingNotification = count;
    if (txtPendingNotification) txtPendingNotification->text = std::to_string(count);
}

// A user id of "123" gives the key "localNotification123". Without a session the key is the bare
// prefix. Reading and writing both go through here, so they agree as long as the user stays the
// same.
std::string Notification::StoreKey() {
    const std::string user = Dont_Destroy_datos::instance ? Dont_Destroy_datos::instance->User.ciUsu : std::string();
    return kStorePrefix + user;
}

std::vector<int> Notification::StoredIds() {
    std::vector<int> ids;
    const std::string text = engine::PlayerPrefs::GetString(StoreKey(), "");
    if (text.empty()) return ids;
    auto store = engine::json::Parse(text);
    // A store that does not read (damaged, or of another shape) counts as empty; the next write
    // replaces it.
    if (!store || !store->is_object() || !store->contains("structNotifications") ||
        !(*store)["structNotifications"].is_array()) {
        engine::LogWarning("Notification: the store of received messages cannot be read; starting it anew");
        return ids;
    }
    // An entry without an integer id is passed over, and the rest of the store still counts.
    for (const auto& entry : (*store)["structNotifications"]) {
        if (entry.is_object() && entry.contains("id") && entry["id"].is_number_integer())
            ids.push_back(entry["id"].get<int>());
    }
    return ids;
}

// Replaces the user's whole store, so callers pass the complete list to keep. The date is not
// written, and the enums go in as their numbers, for example 1 for Read. SetString is the only
// step here; InitializedNotification calls Save once at its end.
void Notification::WriteStore(const std::vector<StructNotification>& records) {
    Json list = Json::array();
    for (const auto& r : records) {
        list.push_back(Json{{"id", r.id},
                            {"category", r.category},
                            {"description", r.description},
                            {"stateNotification", static_cast<int>(r.stateNotification)},
                            {"color", ColorJson(r.color)},
                            {"typeCategory", static_cast<int>(r.typeCategory)},
                            {"linkNotification", r.linkNotification}});
    }
    engine::PlayerPrefs::SetString(StoreKey(), Json{{"structNotifications", std::move(list)}}.dump());
}

void Notification::InitializedNotification() {
    std::vector<StructNotification> records;
    const Json& mensajes = Dont_Destroy_datos::instance ? Dont_Destroy_datos::instance->notificationesCliente : Json();
    if (mensajes.is_array()) {
        for (const auto& m : mensajes) {
            // A message without a readable id or date cannot be told apart or placed: it is skipped.
            auto id = engine::json::ParseInt32(Text(m, "id_nc"));
            auto fecha = engine::text::ParseDate(Text(m, "fecha_nc"));
            if (!id || !fecha) {
                engine::LogWarning("Notification: a message without a readable id or date is skipped");
                continue;
            }
            StructNotification r;
            r.id = *id;
            r.category = Text(m, "titulo_nc");
            r.description = Text(m, "mensaje_nc");
            r.dateTime = *fecha;
            r.linkNotification = Text(m, "link");
            r.stateNotification = StateNotification::Read;
            r.color = typeStateColor[StateNotification::Read];
            r.typeCategory = TypeCategory::Info;
            records.push_back(std::move(r));
        }
    }
    AddNotification(records);
    DiffLocalServerNotification(records);
    for (const auto& r : records) InsertLocalNotification(r);
    engine::PlayerPrefs::Save();
}

// Creates a row for an id seen for the first time and refills the existing row otherwise, so
// running it again with the same messages does not double the list.
void Notification::AddNotification(const std::vector<StructNotification>& records) {
    for (const auto& r : records) {
        std::string shownLink = r.linkNotification;
        // Counted in code points, so a multi-byte character is never split. A link of 40 is shown
        // as its first 29 plus "...", while one of 30 stays whole. Only the label is shortened;
        // the click opens the full link.
        if (engine::text::CodePointLength(shownLink) >= kLinkCutFrom)
            shownLink = engine::text::SubstringByCodePoints(shownLink, 0, kLinkKept) + "...";
        const std::string texts[2] = {r.description + "\n<color=blue><u>" + shownLink + "</u></color>",
                                      engine::text::FormatDate(r.dateTime, "dd/MM/yyyy HH:mm:ss")};

        engine::GameObject* row = nullptr;
        // An entry whose row object has since been destroyed yields null, and a new row then takes
        // its place in the map.
        if (auto found = rowObject.find(r.id); found != rowObject.end()) row = found->second.Get();
        if (!row) {
            if (!spawnedRow || !parentContentRow) {
                engine::LogWarning("Notification: no row template or row list");
                return;
            }
            row = engine::Instantiate(spawnedRow.Get(), parentContentRow.Get());
            row->SetActive(true);
            rowObject[r.id] = row;
            notifications.push_back(r);
        }
        if (auto* fondo = row->GetComponent<engine::ui::Image>()) fondo->color = r.color;
        if (auto* click = row->GetComponentInChildren<engine::ui::Button>(true)) {
            // A refilled row still carries the listener from its last fill; without this a click
            // would open the link once per fill. Rows without a link get a disabled button.
            click->onClick.RemoveAllListeners();
            click->SetEnabled(!r.linkNotification.empty());
            if (!r.linkNotification.empty())
                click->onClick.AddListener([this, link = r.linkNotification] { OpenLinkNotification(link); });
        }
        for (int i = 0; i < 2 && i < row->childCount(); ++i) {
            if (auto* label = row->GetChild(i)->GetComponentInChildren<engine::ui::Text>(true)) label->text = texts[i];
        }
    }
}

void Notification::DiffLocalServerNotification(const std::vector<StructNotification>& records) {
    engine::LogDebug("Notificaciones: {}", records.size());
    const std::vector<int> stored = StoredIds();
    // With nothing stored, every record counts as new. The store is not written here;
    // InsertLocalNotification builds it up afterwards.
    if (stored.empty()) {
        SetCountPendingNotification(static_cast<int>(records.size()));
        return;
    }
    engine::LogDebug("LocalNotifiacion: {}", stored.size());
    // Serves the log only. With 1 and 2 stored and records 2 and 3, each record takes two
    // comparisons, so it ends at 4 while nuevos ends at 1.
    int comparisons = 0;
    int nuevos = 0;
    for (const auto& r : records) {
        bool found = false;
        for (int id : stored) {
            ++comparisons;
            if (id == r.id) {
                found = true;
                break;
            }
        }
        engine::LogDebug("Notificacion {}: {}", r.id, found ? "encontrada" : "nueva");
        if (!found) ++nuevos;
    }
    engine::LogDebug("CountGracioso: {}", comparisons);
    engine::LogDebug("DiffCount: {}", nuevos);
    if (nuevos == 0) return;
    // The store now holds exactly the current records: stored ids that the server no longer sends
    // drop out. When nothing is new, the return above leaves the old ids in place.
    WriteStore(records);
    SetCountPendingNotification(nuevos);
}

void Notification::InsertLocalNotification(const StructNotification& record) {
    const std::vector<int> stored = StoredIds();
    // Only ids are read back; the entries already stored keep just their id when rewritten.
    std::vector<StructNotification> list;
    for (int id : stored) {
        StructNotification known;
        known.id = id;
        list.push_back(std::move(known));
    }
    // An id already stored is not added twice: 4 and 7 stay as they are when 7 comes again, and
    // become 4, 7 and 9 when 9 comes.
    if (std::find(stored.begin(), stored.end(), record.id) == stored.end()) list.push_back(record);
    WriteStore(list);
}

void Notification::OpenNotificationMenu() {
    if (onOpenMenuNotification) onOpenMenuNotification();
    if (menuNotification) menuNotification->SetActive(true);
    SetCountPendingNotification(0);
    isOpenMenu = true;
}

void Notification::CloseNotificationMenu() {
    if (onCloseMenuNotification) onCloseMenuNotification();
    if (menuNotification) menuNotification->SetActive(false);
    isOpenMenu = false;
    for (const auto& r : notifications) {
        if (r.stateNotification != StateNotification::PendingRead) continue;
        auto found = rowObject.find(r.id);
        // The row may have been destroyed while its map entry stayed, so both the entry and the
        // reference are tested.
        if (found == rowObject.end() || !found->second) continue;
        if (auto* fondo = found->second->GetComponent<engine::ui::Image>())
            fondo->color = typeStateColor[StateNotification::Read];
    }
}

void Notification::FilterByCategory(int /*item*/) {
    // As the centre stands, the filter keeps the error messages only, whatever was chosen.
    for (const auto& r : notifications) {
        if (r.typeCategory == TypeCategory::Error) continue;
        auto found = rowObject.find(r.id);
        // Rows are hidden, not destroyed, so their rowObject entries stay valid and
        // AddNotification can still update them.
        if (found != rowObject.end() && found->second) found->second->SetActive(false);
    }
}

void Notification::OpenLinkNotification(const std::string& link) {
    // Only the scheme and host reach the log: an address from the server may carry a session.
    engine::LogDebug("Notification: opening {}", engine::device::AddressForLog(link));
    engine::device::WebView::Get().Open(link);
}

void Notification::ShowInAppNotification(const std::string& title, const std::string& description,
                                         const std::string& link, const std::string& buttonText,
                                         std::function<void()> buttonAction, const engine::ui::Sprite& sprite) {
    if (inAppNotification)
        inAppNotification->Show(title, description, link, buttonText, std::move(buttonAction), sprite);
}

InAppNotification::StructNotification Notification::AddInAppNotification(const Json& message) {
    const std::string link = Text(message, "link");
    auto action = [this, link] {
        if (inAppNotification && inAppNotification->parentNotification)
            inAppNotification->parentNotification->SetActive(false);
        if (!link.empty()) engine::device::WebView::Get().Open(link);
    };
    InAppNotification::StructNotification card{
        Text(message, "titulo"), Text(message, "descripcion"), "", Text(message, "boton"), action, {}};
    if (inAppNotification)
        inAppNotification->AddNotification(card.title, card.description, card.link, card.buttonText, card.buttonAction,
                                           card.sprite);
    return card;
}

}  // namespace karuvel
