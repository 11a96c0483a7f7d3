/*
 * Takes a command by name with its JSON arguments, finds its handler in a table and runs it.
 * Handlers check their arguments through small helpers that throw a Refusal, and dispatch turns
 * whatever is thrown into a rejected reply. Some handlers answer at once, some pass the reply to
 * the host or the desktop session, and those that read files work in the background and answer
 * afterwards. The Call handed to a handler refers to data that ends with dispatch, so later work
 * must hold its own copies.
 */
#include "dispatch.h"

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "commands.h"
#include "desktop_session.h"
#include "opener_policy.h"
#include "welcome.h"

namespace quillview {

namespace {

using nlohmann::json;

// A refusal of the bridge itself: the command's work never starts.
class Refusal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `args` refers to a local of dispatch, so a Call must not outlive the handler. Work that runs
// later copies what it needs, as answer_in_background does with `reply`.
struct Call {
  HostServices& host;
  std::string name;
  const json& args;
  ReplyPtr reply;
};

// Throws instead of answering, so a helper deep inside a parse can end the whole command; dispatch
// sends the text as the rejection. The key is the top-level argument, even when the fault lies
// deeper, as in a dialog filter.
[[noreturn]] void refuse_argument(const Call& call, std::string_view key, std::string_view problem) {
  throw Refusal("invalid args `" + std::string(key) + "` for command `" + call.name +
                "`: " + std::string(problem));
}

[[noreturn]] void refuse_missing(const Call& call, std::string_view key) {
  refuse_argument(call, key, "command " + call.name + " missing required key " + std::string(key));
}

// The result points into `object` and is valid only as long as that is. Reading `found` after the
// test is sound because refuse_missing never returns. A null value counts as present here and is
// left to the caller's type check.
const json& required(const Call& call, const json& object, std::string_view key) {
  const auto found = object.find(key);
  if (found == object.end()) refuse_missing(call, key);
  return *found;
}

std::string required_text(const Call& call, std::string_view key) {
  const json& value = required(call, call.args, key);
  if (!value.is_string()) refuse_argument(call, key, "invalid type: expected a string");
  return value.get<std::string>();
}

// Absent and null both mean "not given", as for any optional argument.
bool optional_flag(const Call& call, const json& options, std::string_view key) {
  const auto found = options.find(key);
  if (found == options.end() || found->is_null()) return false;
  // Only true and false count: 1 or "true" is refused, not converted.
  if (!found->is_boolean())
    refuse_argument(call, "options", "invalid type for `" + std::string(key) + "`: expected a boolean");
  return found->get<bool>();
}

// Both keys must be present, yet an empty list of extensions passes. Keys other than these two are
// ignored.
FileFilter parse_filter(const Call& call, const json& filter) {
  if (!filter.is_object()) refuse_argument(call, "options", "invalid type for a filter: expected an object");
  const auto name = filter.find("name");
  if (name == filter.end()) refuse_argument(call, "options", "a filter is missing the required key name");
  if (!name->is_string())
    refuse_argument(call, "options", "invalid type for a filter's `name`: expected a string");
  const auto extensions = filter.find("extensions");
  if (extensions == filter.end())
    refuse_argument(call, "options", "a filter is missing the required key extensions");
  if (!extensions->is_array()) {
    refuse_argument(call, "options", "invalid type for a filter's `extensions`: expected a list of strings");
  }

  FileFilter parsed{name->get<std::string>(), {}};
  for (const json& extension : *extensions) {
    if (!extension.is_string()) {
      refuse_argument(call, "options",
                      "invalid type for a filter's `extensions`: expected a list of strings");
    }
    parsed.extensions.push_back(extension.get<std::string>());
  }
  return parsed;
}

FileDialogOptions parse_dialog_options(const Call& call) {
  // `options` itself is required, but may be empty: {} gives both flags as false.
  const json& options = required(call, call.args, "options");
  if (!options.is_object()) refuse_argument(call, "options", "invalid type: expected an object");

  FileDialogOptions parsed;
  parsed.multiple = optional_flag(call, options, "multiple");
  parsed.directory = optional_flag(call, options, "directory");
  const auto filters = options.find("filters");
  if (filters != options.end() && !filters->is_null()) {
    if (!filters->is_array()) refuse_argument(call, "options", "invalid type for `filters`: expected a list");
    for (const json& filter : *filters) parsed.filters.push_back(parse_filter(call, filter));
  }
  return parsed;
}

// A command's failure that names no cause of its own.
std::string unexpected_failure(std::string_view name) {
  return "command `" + std::string(name) + "` failed unexpectedly";
}

// Goes by index because the error side is a string too. The value is moved out, so an outcome can
// be answered only once.
template <typename Value>
void answer_outcome(Reply& reply, Outcome<Value>& outcome) {
  if (outcome.index() == 0) {
    reply.resolve(std::move(std::get<0>(outcome)));
  } else {
    reply.reject(std::get<1>(outcome));
  }
}

template <typename Value>
Outcome<json> as_json(Outcome<Value> outcome) {
  // The error text is carried over as an error, so that it still rejects the reply once the
  // value's type has become JSON.
  if (outcome.index() == 1) return failure<json>(std::get<1>(outcome));
  // Moving matters for a document's text, which could otherwise be held twice at full length.
  return success(json(std::move(std::get<0>(outcome))));
}

// The file system can be slow (a large document, a network mount): the
// command's work runs in the background and its answer comes back on the
// event loop, as every answer does. The answer is made into its JSON value
// in the background too: for a large folder's paths that alone would hold
// the event loop for a noticeable time.
template <typename Value>
void answer_in_background(const Call& call, std::function<Outcome<Value>()> work) {
  // Kept if the work fails in a way that names no cause.
  auto outcome = std::make_shared<Outcome<json>>(failure<json>(unexpected_failure(call.name)));
  // The two functions share `outcome` through the pointer, which keeps it alive after this call
  // returns: the first fills it, the second sends it.
  call.host.run_in_background(
      [work = std::move(work), outcome] {
        // Nothing may escape the background work either. An exception of unknown type leaves the
        // outcome at the failure text it was made with.
        try {
          *outcome = as_json(work());
        } catch (const std::bad_alloc&) {
          *outcome = failure<json>(kOutOfMemory);
        } catch (const std::exception& error) {
          *outcome = failure<json>(error.what());
        } catch (...) {
        }
      },
      [reply = call.reply, outcome] {
        // Handing over a large value can itself run out of memory, so a failed resolve becomes a
        // rejection and the page still gets an answer.
        try {
          answer_outcome(*reply, *outcome);
        } catch (const std::bad_alloc&) {
          reply->reject(std::string(kOutOfMemory));
        } catch (const std::exception& error) {
          // Nothing may escape into the event loop's C frames.
          reply->reject(error.what());
        }
      });
}

void run_read_md_file(const Call& call) {
  // The path is taken out while the closure is being built, before any work is queued. A missing
  // path is thus refused straight away by dispatch, and the closure owns its string after `args`
  // has gone.
  answer_in_background<std::string>(call,
                                    [path = required_text(call, "path")] { return read_md_file(path); });
}

void run_get_file_list(const Call& call) {
  answer_in_background<std::vector<std::string>>(
      call, [path = required_text(call, "path")] { return get_file_list(path); });
}

void run_get_sample_path(const Call& call) {
  call.reply->resolve(welcome_file_path(welcome_directory(call.host.executable_directory())));
}

void run_exit_app(const Call& call) { call.host.exit_app(); }

// The options are parsed in full before the host is called, so malformed ones never open a dialog.
void run_dialog_open(const Call& call) { call.host.choose_path(parse_dialog_options(call), call.reply); }

void run_opener_open(const Call& call) {
  const std::string url = required_text(call, "url");
  // The check comes before the host sees the address; a refused one is named in the error.
  if (!is_admitted_address(url)) throw Refusal("the address is not allowed to be opened: " + url);
  call.host.open_with_system(url, call.reply);
}

DesktopSession& desktop_of(const Call& call) {
  DesktopSession* session = call.host.desktop_session();
  // A host may have no desktop session and still serve the other commands.
  if (session == nullptr) throw Refusal("command `" + call.name + "` needs a desktop, which this host lacks");
  return *session;
}

std::vector<std::string> required_texts(const Call& call, std::string_view key) {
  const json& value = required(call, call.args, key);
  if (!value.is_array()) refuse_argument(call, key, "invalid type: expected a list of strings");
  std::vector<std::string> texts;
  // The list is complete before any caller sees it: for "/a.md" followed by 3 the whole call is
  // refused and the watched documents stay as they were.
  for (const json& item : value) {
    if (!item.is_string()) refuse_argument(call, key, "invalid type: expected a list of strings");
    texts.push_back(item.get<std::string>());
  }
  return texts;
}

// No answer is sent here: the session keeps the reply until it has events.
void run_take_host_events(const Call& call) { desktop_of(call).take_events(call.reply); }

void run_watch_documents(const Call& call) {
  desktop_of(call).watch_documents(required_texts(call, "paths"));
  call.reply->resolve(nullptr);
}

void run_report_open_failure(const Call& call) {
  desktop_of(call).report_open_failure(required_text(call, "path"), required_text(call, "error"));
  call.reply->resolve(nullptr);
}

void run_set_zoom_level(const Call& call) {
  const json& level = required(call, call.args, "level");
  if (!level.is_number()) refuse_argument(call, "level", "invalid type: expected a number");
  // Whole numbers are accepted as well and become doubles. The session, not this check, brings the
  // level into range.
  desktop_of(call).set_zoom_level(level.get<double>());
  call.reply->resolve(nullptr);
}

void run_toggle_full_screen(const Call& call) {
  desktop_of(call).toggle_full_screen();
  call.reply->resolve(nullptr);
}

using Command = void (*)(const Call&);

// A new command needs a handler and a row here. std::less<> lets find take a string_view without
// building a string.
const std::map<std::string, Command, std::less<>>& commands() {
  static const std::map<std::string, Command, std::less<>> table = {
      {"read_md_file", run_read_md_file},
      {"get_file_list", run_get_file_list},
      {"get_sample_path", run_get_sample_path},
      {"exit_app", run_exit_app},
      {"dialog_open", run_dialog_open},
      {"opener_open", run_opener_open},
      {"take_host_events", run_take_host_events},
      {"watch_documents", run_watch_documents},
      {"report_open_failure", run_report_open_failure},
      {"set_zoom_level", run_set_zoom_level},
      {"toggle_full_screen", run_toggle_full_screen},
  };
  return table;
}

}  // namespace

void dispatch(HostServices& host, std::string_view name, std::string_view args_json, ReplyPtr reply) {
  try {
    const auto command = commands().find(name);
    if (command == commands().end()) {
      reply->reject("unknown command: " + std::string(name));
      return;
    }

    // With exceptions off, a syntax error gives a discarded value, which the next test turns into
    // a message naming the command.
    const json args = json::parse(args_json, nullptr, /*allow_exceptions=*/false);
    if (args.is_discarded()) {
      reply->reject("invalid args for command `" + std::string(name) + "`: the arguments are not valid JSON");
      return;
    }
    // A command without arguments still needs {}; null and [] are refused.
    if (!args.is_object()) {
      reply->reject("invalid args for command `" + std::string(name) +
                    "`: expected an object of named arguments");
      return;
    }

    // `reply` is copied into the Call, not moved, because the handlers below need it if the
    // command throws.
    command->second(Call{host, std::string(name), args, reply});
  } catch (const std::exception& error) {
    reply->reject(error.what());
  } catch (...) {
    reply->reject(unexpected_failure(name));
  }
}

}  // namespace quillview
