#include "platform/gtk/bridge.h"

#include <exception>
#include <memory>
#include <new>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

#include "core/commands.h"
#include "core/dispatch.h"
#include "core/file_access.h"
#include "core/held_answers.h"
#include "core/held_list.h"
#include "platform/gtk/page_scheme.h"
#include "platform/posix/processor_count.h"

namespace quillview {

namespace {

constexpr char kHandlerName[] = "quillview";

// Keeps the page's promise alive until a command answers, which may be long
// after the message handler returned (dialogs).
class ScriptMessageReply final : public Reply {
 public:
  ScriptMessageReply(WebKitScriptMessageReply* reply, JSCContext* context)
      : reply_(webkit_script_message_reply_ref(reply)), context_(JSC_CONTEXT(g_object_ref(context))) {}
  ~ScriptMessageReply() override {
    webkit_script_message_reply_unref(reply_);
    g_object_unref(context_);
  }
  ScriptMessageReply(const ScriptMessageReply&) = delete;
  ScriptMessageReply& operator=(const ScriptMessageReply&) = delete;

  void resolve(nlohmann::json value) override {
    std::string text;
    try {
      // A long text (a document) is fetched by the page from the program's
      // own address instead: as a message it would be escaped, copied
      // between processes as JSON and parsed again.
      if (value.is_string()) {
        auto& long_text = value.get_ref<std::string&>();
        if (long_text.size() >= kHeldAnswerThreshold && long_text.size() <= kLongestPageText) {
          answer(encode({{"held", held_answers().hold(std::move(long_text))}}));
          return;
        }
      }
      if (std::optional<std::string> list = held_list_text(value)) {
        answer(encode({{"heldList", held_answers().hold(std::move(*list))}}));
        return;
      }
      text = encode({{"ok", value}});
    } catch (const std::bad_alloc&) {
      text = kOutOfMemoryReply;
    }
    answer(std::move(text));
  }
  void reject(const std::string& error_text) override { answer(encode({{"error", error_text}})); }

 private:
  static constexpr char kOutOfMemoryReply[] = R"({"error":"out of memory"})";

  static std::string encode(const nlohmann::json& envelope) {
    // Invalid UTF-8 must not throw here: the page gets U+FFFD instead.
    return envelope.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }

  void answer(std::string text) {
    if (answered_) return;
    answered_ = true;
    // The script engine aborts the whole program rather than build a string
    // it cannot hold; such an answer fails as the memory it would need.
    if (text.size() > kLongestPageText) text = kOutOfMemoryReply;
    JSCValue* value = jsc_value_new_string(context_, text.c_str());
    webkit_script_message_reply_return_value(reply_, value);
    g_object_unref(value);
  }

  WebKitScriptMessageReply* reply_;
  JSCContext* context_;
  bool answered_ = false;
};

struct BridgeCall {
  std::string command;
  std::string args_json;
};

// The message as the page's bridge sends it; nullopt for anything else.
std::optional<BridgeCall> parse_call(JSCValue* message) {
  if (!jsc_value_is_string(message)) return std::nullopt;
  gchar* text = jsc_value_to_string(message);
  nlohmann::json call = nlohmann::json::parse(text != nullptr ? text : "", nullptr, false);
  g_free(text);
  if (!call.is_object()) return std::nullopt;
  const auto command = call.find("command");
  if (command == call.end() || !command->is_string()) return std::nullopt;
  const auto args = call.find("args");
  if (args == call.end()) return BridgeCall{command->get<std::string>(), "{}"};
  if (!args->is_object()) return std::nullopt;
  return BridgeCall{command->get<std::string>(), args->dump()};
}

gboolean on_script_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                           gpointer services) {
  auto answer = std::make_shared<ScriptMessageReply>(reply, jsc_value_get_context(message));
  const std::optional<BridgeCall> call = parse_call(message);
  if (!call) {
    answer->reject(R"(malformed call: expected the JSON text {"command": name, "args": {...}})");
    return TRUE;
  }
  try {
    dispatch(*static_cast<HostServices*>(services), call->command, call->args_json, answer);
  } catch (const std::bad_alloc&) {
    // Taking the call in can run out of memory like reading a file can.
    answer->reject(std::string(kOutOfMemory));
  } catch (const std::exception& error) {
    // No exception may cross the toolkit's C frames; the page gets it as
    // the command's failure instead.
    answer->reject(error.what());
  }
  return TRUE;
}

}  // namespace

void connect_command_bridge(WebKitUserContentManager* manager, HostServices& services) {
  g_signal_connect(manager, "script-message-with-reply-received::quillview", G_CALLBACK(on_script_message),
                   &services);
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, kHandlerName, nullptr);
}

void add_host_facts_script(WebKitUserContentManager* manager) {
  const nlohmann::json facts = {{"separator", std::string(1, os::kPathSeparator)},
                                {"processors", os::usable_processor_count()}};
  const std::string source = "window.__QUILLVIEW_HOST__ = Object.freeze(" + facts.dump() + ");";
  WebKitUserScript* script =
      webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);
}

}  // namespace quillview
