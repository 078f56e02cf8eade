/*
 * Reads a single mailbox out of header text and builds the complete text of a greeting's mail with
 * GMime. parseMailAddress lets GMime split name from address and then applies addressProblem's
 * stricter rules. composedMail builds a tree of MIME parts from the inside out, with plainText and
 * htmlText supplying the words, and writes it out as one string. New parts come with one
 * reference, which add gives up once the enclosing multipart holds its own. Both public functions
 * start GMime before anything else.
 */
#include "host/mime/greeting_mail.h"

#include <gmime/gmime.h>

#include <memory>
#include <mutex>
#include <stdexcept>

namespace yulora {

namespace {

void startGMime() {
  static std::once_flag once;
  // GMime must be initialised before its other functions are used; call_once also makes a second
  // thread wait until that is done.
  std::call_once(once, [] { g_mime_init(); });
}

// Drops one GObject reference when an Owned goes out of scope. unique_ptr does not call it for a
// null pointer.
template <typename T>
struct Unref {
  void operator()(T* p) const { g_object_unref(p); }
};
template <typename T>
using Owned = std::unique_ptr<T, Unref<T>>;

// Takes over a string GLib allocated: copies it, frees the original and turns null into an empty
// string.
std::string taken(char* text) {
  std::string s = text ? text : "";
  g_free(text);
  return s;
}

bool domainLabelChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

// What a server takes as the address of one mailbox: local@domain, the domain of labels.
std::string addressProblem(const std::string& address) {
  // The bytes are read as unsigned because UTF-8 bytes from 0x80 up would be negative in a signed
  // char and pass for control characters.
  for (unsigned char c : address)
    if (c <= 0x20 || c == 0x7F) return "the address holds a blank or a control character";
  // The last @ divides the address, since a quoted name before it may hold an @ of its own.
  const std::size_t at = address.rfind('@');
  if (at == std::string::npos || at == 0) return "no name before an @";
  const std::string domain = address.substr(at + 1);
  if (domain.empty()) return "no domain after the @";
  if (domain.find('.') == std::string::npos) return "the domain \"" + domain + "\" has no dot";
  std::size_t label = 0;
  // Runs one step past the last character so that the end closes a label just as a dot does. In
  // "mail.example", i = 4 closes the label that began at 0, and i = 12, the size, closes the one
  // that began at 5.
  for (std::size_t i = 0; i <= domain.size(); ++i) {
    if (i == domain.size() || domain[i] == '.') {
      // Must come before the test for hyphens: with a leading dot, i is 0 and domain[i - 1] would
      // lie outside the string. "a..b" stops here too, with i and label both 2.
      if (i == label) return "the domain \"" + domain + "\" has an empty part";
      if (domain[label] == '-' || domain[i - 1] == '-')
        return "a part of the domain \"" + domain + "\" starts or ends with -";
      label = i + 1;
    } else if (!domainLabelChar(domain[i]) && static_cast<unsigned char>(domain[i]) < 0x80) {
      // Only ASCII bytes are refused. Bytes from 0x80 up pass, so a domain written in UTF-8 is
      // accepted.
      return "the domain \"" + domain + "\" holds \"" + std::string(1, domain[i]) + "\"";
    }
  }
  return {};
}

// Makes text fit for both element content and quoted attributes. One pass over the input means the
// & of an added entity is not escaped again: "A & B" becomes "A &amp; B".
std::string html(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Who it is from, in the words of the mail: the sender's name, else the address.
std::string sender(const MailAddress& from) {
  return from.name.empty() ? from.address : from.name;
}

std::string plainText(const GreetingMail& m) {
  std::string t = "A holiday greeting for you, from " + sender(m.from) + ".\n\n";
  // The same test on link decides in htmlText what the mail says and in composedMail whether
  // anything is attached; the three must agree.
  if (!m.link.empty())
    return t + "Open your greeting:\n" + m.link +
           "\n\nIt plays in any browser, on a phone too, with its carol: turn the sound on.\n";
  return t + "Your greeting is attached: " + m.attachmentName +
         ". Open it: it plays with its carol, nothing to install.\n";
}

std::string htmlText(const GreetingMail& m, const std::string& previewId) {
  std::string t =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>" +
      html(m.subject) +
      "</title>\n</head>\n"
      "<body style=\"margin:0;padding:16px;background:#000000;color:#ffffff;"
      "font-family:Verdana,Arial,sans-serif;text-align:center\">\n"
      "<p style=\"font-size:18px;margin:0 0 12px\">A holiday greeting for you, from " +
      html(sender(m.from)) + ".</p>\n";
  // The cid: address must name the Content-ID that composedMail gives the GIF part, or the picture
  // will not show.
  const std::string picture = "<img src=\"cid:" + html(previewId) +
                              "\" width=\"640\" height=\"480\" alt=\"A holiday greeting\" "
                              "style=\"display:block;margin:0 auto;width:100%;max-width:640px;"
                              "height:auto;border:0\">\n";
  if (!m.link.empty()) {
    t += "<a href=\"" + html(m.link) + "\">\n" + picture + "</a>\n";
    t += "<p style=\"margin:20px 0\"><a href=\"" + html(m.link) +
         "\" style=\"display:inline-block;padding:14px 28px;background:#ff5555;color:#ffffff;"
         "font-size:20px;font-weight:bold;text-decoration:none;border:2px solid #ffffff\">"
         "Open your greeting</a></p>\n"
         "<p style=\"font-size:14px;color:#55ffff\">It plays in any browser, with its carol: "
         "turn the sound on.</p>\n";
  } else {
    t += picture +
         "<p style=\"font-size:16px;margin:20px 0;color:#55ffff\">Your greeting is "
         "attached: " +
         html(m.attachmentName) + ". Open it: it plays with its carol.</p>\n";
  }
  return t + "</body>\n</html>\n";
}

// Makes a leaf part holding the bytes; the caller owns the one reference returned. The type is
// split at its slash, "image/gif" into "image" and "gif", so it needs to hold one.
GMimePart* partOf(const std::string& type, const std::string& bytes,
                  GMimeContentEncoding encoding) {
  const std::size_t slash = type.find('/');
  GMimePart* part =
      g_mime_part_new_with_type(type.substr(0, slash).c_str(), type.substr(slash + 1).c_str());
  // The part keeps its own reference to the content, and the content to the stream, so both locals
  // can let go on return.
  Owned<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(bytes.data(), bytes.size()));
  Owned<GMimeDataWrapper> content(
      g_mime_data_wrapper_new_with_stream(stream.get(), GMIME_CONTENT_ENCODING_DEFAULT));
  g_mime_part_set_content(part, content.get());
  // The wrapper holds the bytes unencoded; this encoding is applied when the mail is written out.
  g_mime_part_set_content_encoding(part, encoding);
  return part;
}

// Text as it is written, UTF-8, whatever it holds.
GMimeObject* textPart(const char* type, const std::string& text) {
  // Quoted-printable keeps the lines short and the mail in ASCII: "é", the bytes C3 A9, goes out
  // as =C3=A9. The charset set next tells the reader how to turn the bytes back into text.
  GMimePart* part = partOf(type, text, GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE);
  g_mime_object_set_content_type_parameter(GMIME_OBJECT(part), "charset", "utf-8");
  return GMIME_OBJECT(part);
}

GMimeObject* filePart(const std::string& type, const std::string& bytes,
                      const std::string& fileName, const char* disposition) {
  GMimePart* part = partOf(type, bytes, GMIME_CONTENT_ENCODING_BASE64);
  g_mime_object_set_disposition(GMIME_OBJECT(part), disposition);
  g_mime_part_set_filename(part, fileName.c_str());
  return GMIME_OBJECT(part);
}

// A multipart's own body is 7-bit: its parts say how each is encoded.
GMimeMultipart* multipart(const char* subtype) {
  GMimeMultipart* m = g_mime_multipart_new_with_subtype(subtype);
  g_mime_object_set_header(GMIME_OBJECT(m), "Content-Transfer-Encoding", "7bit", nullptr);
  return m;
}

// The multipart takes its own reference, so the caller's is dropped here. The caller must not
// unref the part again.
void add(GMimeMultipart* to, GMimeObject* part) {
  g_mime_multipart_add(to, part);
  g_object_unref(part);
}

}  // namespace

MailAddress parseMailAddress(const std::string& text) {
  startGMime();
  const std::unique_ptr<GMimeParserOptions, void (*)(GMimeParserOptions*)> options(
      g_mime_parser_options_new(), g_mime_parser_options_free);
  // Strict mode keeps GMime from accepting malformed addresses that its loose mode would tolerate.
  g_mime_parser_options_set_address_compliance_mode(options.get(), GMIME_RFC_COMPLIANCE_STRICT);
  Owned<InternetAddressList> list(internet_address_list_parse(options.get(), text.c_str()));
  if (!list || internet_address_list_length(list.get()) == 0)
    throw std::invalid_argument("no mail address");
  if (internet_address_list_length(list.get()) > 1)
    throw std::invalid_argument("more than one mail address");
  // Borrowed from the list, so it is not unreferenced, and its strings are copied into a while the
  // list lives.
  InternetAddress* one = internet_address_list_get_address(list.get(), 0);
  if (!INTERNET_ADDRESS_IS_MAILBOX(one)) throw std::invalid_argument("a group, not one address");
  MailAddress a;
  // A bare address has no name and gives null here, which a std::string must not be built from;
  // the name then stays empty.
  if (const char* name = internet_address_get_name(one)) a.name = name;
  a.address = internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(one));
  if (const std::string why = addressProblem(a.address); !why.empty())
    throw std::invalid_argument("not a mail address: " + why);
  return a;
}

std::string composedMail(const GreetingMail& m) {
  startGMime();
  Owned<GMimeMessage> message(g_mime_message_new(TRUE));
  g_mime_message_add_mailbox(message.get(), GMIME_ADDRESS_TYPE_FROM, m.from.name.c_str(),
                             m.from.address.c_str());
  g_mime_message_add_mailbox(message.get(), GMIME_ADDRESS_TYPE_TO, m.to.name.c_str(),
                             m.to.address.c_str());
  g_mime_message_set_subject(message.get(), m.subject.c_str(), "utf-8");
  GDateTime* date = g_date_time_new_from_unix_utc(m.date);
  g_mime_message_set_date(message.get(), date);
  g_date_time_unref(date);
  g_mime_message_set_message_id(message.get(), m.messageId.c_str());

  const std::string previewId = "preview." + m.messageId;
  GMimeMultipart* related = multipart("related");
  // The type parameter names the root part's type; the root is the first part, so the HTML is
  // added before the picture.
  g_mime_object_set_content_type_parameter(GMIME_OBJECT(related), "type", "text/html");
  add(related, textPart("text/html", htmlText(m, previewId)));
  GMimeObject* preview = filePart("image/gif", m.preview, "greeting.gif", "inline");
  g_mime_part_set_content_id(GMIME_PART(preview), previewId.c_str());
  add(related, preview);

  // Readers show the last alternative they can handle, so plain text comes first. The HTML and its
  // picture count as one choice because they sit together in related.
  GMimeMultipart* alternative = multipart("alternative");
  add(alternative, textPart("text/plain", plainText(m)));
  add(alternative, GMIME_OBJECT(related));
  // body holds our reference to the outermost part. With a link that is alternative(text,
  // related(HTML, GIF)); without one, mixed takes that tree over, adds the attachment after it and
  // becomes the body.
  GMimeObject* body = GMIME_OBJECT(alternative);
  if (m.link.empty()) {
    GMimeMultipart* mixed = multipart("mixed");
    add(mixed, body);
    add(mixed, filePart(m.attachmentType, m.attachment, m.attachmentName, "attachment"));
    body = GMIME_OBJECT(mixed);
  }
  g_mime_message_set_mime_part(message.get(), body);
  // The message holds its own reference to the body, so ours is given up.
  g_object_unref(body);

  GMimeFormatOptions* format = g_mime_format_options_new();
  // Writes every line ending as CR LF, which SmtpSession::send expects of the mail it is given.
  g_mime_format_options_set_newline_format(format, GMIME_NEWLINE_FORMAT_DOS);
  std::string text = taken(g_mime_object_to_string(GMIME_OBJECT(message.get()), format));
  g_mime_format_options_free(format);
  return text;
}

}  // namespace yulora
