// What the classroom's servers read from clients: request heads, command lines, JSON, WebSocket
// frames, tokens and room files; each refused where it should be, before anything runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classroom/access_token.h"
#include "classroom/http_head.h"
#include "classroom/instructor_line.h"
#include "classroom/json_text.h"
#include "classroom/room_file.h"
#include "classroom/websocket_frames.h"

namespace fd {
namespace {

// One head and what reading it must give; status stays 0 unless the state is refused.
struct HeadCase {
  std::string bytes;
  HeadReading::State state;
  int status;
};

TEST(HttpHead, ReadsOrRefusesEachHead) {
  // The value alone is kMaxHeadBytes long, so the head is refused with 431 whether or not its
  // closing blank line has arrived.
  const std::string big_header = "X-Big: " + std::string(kMaxHeadBytes, 'a') + "\r\n";
  // The expected statuses are 505 for a version other than 1.1, 400 for a bad target, percent
  // escape, header or length, 501 for chunked bodies, 431 for oversized heads and 414 for an
  // overlong target.
  const std::vector<HeadCase> cases = {
      {"GET /api/v1/status HTTP/1.1\r\nHost: a:1\r\n\r\n", HeadReading::State::complete, 0},
      {"GET /api/v1/status HTTP/1.1\r\nHost: a:1\r\n", HeadReading::State::incomplete, 0},
      {"GET /x HTTP/2.0\r\n\r\n", HeadReading::State::refused, 505},
      {"GET x HTTP/1.1\r\n\r\n", HeadReading::State::refused, 400},
      {"GET /%zz HTTP/1.1\r\n\r\n", HeadReading::State::refused, 400},
      {"GET /%00 HTTP/1.1\r\n\r\n", HeadReading::State::refused, 400},
      {"GET / HTTP/1.1\r\nNo colon\r\n\r\n", HeadReading::State::refused, 400},
      {"POST / HTTP/1.1\r\nContent-Length: 1x\r\n\r\n", HeadReading::State::refused, 400},
      {"POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n",
       HeadReading::State::refused, 400},
      {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", HeadReading::State::refused, 501},
      {"GET / HTTP/1.1\r\n" + big_header + "\r\n", HeadReading::State::refused, 431},
      {"GET / HTTP/1.1\r\n" + big_header, HeadReading::State::refused, 431},
      {"GET /" + std::string(3000, 'a') + " HTTP/1.1\r\n\r\n", HeadReading::State::refused, 414},
  };
  for (const HeadCase& c : cases) {
    const HeadReading r = read_http_head(c.bytes);
    EXPECT_EQ(r.state, c.state) << c.bytes.substr(0, 60);
    EXPECT_EQ(r.status, c.status) << c.bytes.substr(0, 60);
  }
}

TEST(HttpHead, FindsTheTokenQueryAndUpgrade) {
  const HeadReading r = read_http_head(
      "GET /api/v1/values?names=altitude%2Cbank&token=abc+d HTTP/1.1\r\n"
      "Host: 127.0.0.1:80\r\nUpgrade: WebSocket\r\nConnection: keep-alive, Upgrade\r\n"
      "Content-Length: 12\r\n\r\nrest");
  ASSERT_EQ(r.state, HeadReading::State::complete);
  EXPECT_EQ(r.head.path, "/api/v1/values");
  // %2C in the query decodes to a comma, and the + in the token becomes a space.
  EXPECT_EQ(r.head.query_value("names"), "altitude,bank");
  EXPECT_EQ(r.head.token(), "abc d");
  EXPECT_EQ(r.head.content_length, 12u);
  EXPECT_TRUE(r.head.wants_websocket());
  // head_bytes counts only the head up to its blank line: 12 + 0 + the head's length - 12 leaves
  // the head's length, so the four bytes "rest" after it are left out.
  EXPECT_EQ(
      r.head_bytes,
      r.head.content_length + 0 +
          std::string_view(
              "GET /api/v1/values?names=altitude%2Cbank&token=abc+d HTTP/1.1\r\n"
              "Host: 127.0.0.1:80\r\nUpgrade: WebSocket\r\nConnection: keep-alive, Upgrade\r\n"
              "Content-Length: 12\r\n\r\n")
              .size() -
          12);
  // A bearer header goes before a token in the URL.
  const HeadReading bearer =
      read_http_head("GET /?token=url HTTP/1.1\r\nAuthorization: Bearer head\r\n\r\n");
  EXPECT_EQ(bearer.head.token(), "head");
}

// kind is checked only when status is 200, because only then is there a command.
struct LineCase {
  std::string line;
  int status;
  InstructorCommand::Kind kind;
};

TEST(InstructorLine, TakesOnlyTheListedCommands) {
  using Kind = InstructorCommand::Kind;
  // Lines that touch files or run the flight, such as save, load, trace, snapshot, debrief, run,
  // when and dump, get 403. Unknown words, bad arguments, blank and comment lines and control
  // bytes get 400, and a line over kMaxInstructorLine gets 413. Other script lines such as wind,
  // fail and set pass as Kind::script.
  const std::vector<LineCase> cases = {
      {"pause", 200, Kind::pause},
      {"resume", 200, Kind::resume},
      {"speed 4", 200, Kind::speed},
      {"speed max", 200, Kind::speed},
      {"speed 3", 400, Kind::script},
      {"restart", 200, Kind::restart},
      {"restart 3", 200, Kind::restart},
      {"restart 10", 400, Kind::script},
      {"rewind 30000", 200, Kind::rewind},
      {"rewind -1", 400, Kind::script},
      {"say \"Gear down now\"", 200, Kind::say},
      {"say Gear", 400, Kind::script},
      {"wind 250 20", 200, Kind::script},
      {"fail engine 2", 200, Kind::script},
      {"repair all", 200, Kind::script},
      {"set wysokosc 900", 200, Kind::script},
      {"click approach_letter", 200, Kind::script},
      {"tune altitude kp 0.8", 200, Kind::script},
      {"save /tmp/flight.flight", 403, Kind::script},
      {"load /etc/passwd", 403, Kind::script},
      {"trace /tmp/x.csv 100 wysokosc", 403, Kind::script},
      {"snapshot /tmp/x.png", 403, Kind::script},
      {"debrief /tmp/x.png", 403, Kind::script},
      {"run 1000", 403, Kind::script},
      {"when wysokosc < 300 do save /tmp/x", 403, Kind::script},
      {"dump", 403, Kind::script},
      {"fly", 400, Kind::script},
      {"", 400, Kind::script},
      {"# nothing", 400, Kind::script},
      {"pause now", 400, Kind::script},
      {std::string("pause\x01"), 400, Kind::script},
      {"say \"unterminated", 400, Kind::script},
      {std::string(kMaxInstructorLine + 1, 'a'), 413, Kind::script},
  };
  for (const LineCase& c : cases) {
    const InstructorReading r = read_instructor_line(c.line);
    EXPECT_EQ(r.status, c.status) << c.line.substr(0, 60) << ": " << r.error;
    EXPECT_EQ(r.command.has_value(), c.status == 200) << c.line.substr(0, 60);
    if (r.command) {
      EXPECT_EQ(r.command->kind, c.kind) << c.line;
    }
  }
  EXPECT_EQ(read_instructor_line("fly").error, "unknown command fly");
  // speed max is read as a speed of 0.
  EXPECT_EQ(read_instructor_line("speed max").command->speed, 0);
  EXPECT_EQ(read_instructor_line("rewind 30000").command->rewind_ms, 30000);
  // The say text comes back with its escaped quotes unescaped.
  EXPECT_EQ(read_instructor_line("say \"a \\\"b\\\"\"").command->text, "a \"b\"");
}

TEST(Json, ReadsFlatObjectsAndRefusesTheRest) {
  std::string error;
  const auto o = read_json_object(
      R"({"names":["altitude","bank"],"rate":20,"line":"say \"hi\" \u00e9\ud83d\ude00","x":null})",
      error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(json_strings(*o, "names"), (std::vector<std::string>{"altitude", "bank"}));
  EXPECT_EQ(json_number(*o, "rate"), 20.0);
  EXPECT_EQ(*json_string(*o, "line"), "say \"hi\" é😀");
  // A key holding null gives no string pointer.
  EXPECT_EQ(json_string(*o, "x"), nullptr);
  // Refused are empty or non-object text, an unclosed brace, nesting, trailing commas or bytes, a
  // number past double range, a lone surrogate, escaped or raw control characters, an invalid
  // byte, a repeated key, a misspelled literal, an unknown escape and text over kMaxJsonBytes.
  const std::vector<std::string> refused = {"",
                                            "[]",
                                            "{",
                                            "{\"a\":{}}",
                                            "{\"a\":[[1]]}",
                                            "{\"a\":1,}",
                                            "{\"a\":1}x",
                                            "{\"a\":01x}",
                                            "{\"a\":1e999}",
                                            "{\"a\":\"\\ud800\"}",
                                            "{\"a\":\"\\u0000\"}",
                                            "{\"a\":\"\x01\"}",
                                            "{\"a\":\"\xff\"}",
                                            "{\"a\":1,\"a\":2}",
                                            "{\"a\":tru}",
                                            "{\"a\":\"x\\q\"}",
                                            std::string(kMaxJsonBytes + 1, ' ')};
  for (const std::string& text : refused)
    EXPECT_FALSE(read_json_object(text, error)) << text.substr(0, 40);
  EXPECT_EQ(json_quoted("a\"\\\n<\x01\xff"), "\"a\\\"\\\\\\n\\u003c\\u0001\\ufffd\"");
}

TEST(WebSocket, AcceptKeyAndFrames) {
  // The example handshake of RFC 6455.
  EXPECT_EQ(websocket_accept("dGhlIHNhbXBsZSBub25jZQ=="), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
  // "Hello" masked, as the RFC's example sends it.
  const std::string hello = "\x81\x85\x37\xfa\x21\x3d\x7f\x9f\x4d\x51\x58";
  const WebSocketFrame f = read_websocket_frame(hello, 100);
  ASSERT_EQ(f.state, WebSocketFrame::State::complete);
  EXPECT_EQ(f.payload, "Hello");
  EXPECT_EQ(f.frame_bytes, hello.size());
  // Six bytes hold the two header bytes and the four-byte mask but no payload, so the frame is
  // still incomplete.
  EXPECT_EQ(read_websocket_frame(hello.substr(0, 6), 100).state, WebSocketFrame::State::incomplete);
  // The second argument caps the payload size: five bytes against a cap of 4 closes with 1009.
  EXPECT_EQ(read_websocket_frame(hello, 4).close_code, 1009);              // too large
  EXPECT_EQ(read_websocket_frame("\x81\x05Hello", 100).close_code, 1002);  // not masked
  EXPECT_EQ(websocket_frame(1, "Hello"), "\x81\x05Hello");
  // A 300-byte payload is longer than the one-byte length allows, so the header grows to four
  // bytes, with a two-byte length after the 126 marker.
  EXPECT_EQ(websocket_frame(1, std::string(300, 'a')).substr(0, 4),
            std::string("\x81\x7e\x01\x2c"));
}

// Two new tokens differ, and same_token needs all of both to match: a prefix, an extra character,
// a changed last character, or two empty strings never match.
TEST(AccessToken, RandomLongAndComparedWhole) {
  const std::string a = new_access_token();
  EXPECT_EQ(a.size(), 64u);
  EXPECT_NE(a, new_access_token());
  EXPECT_TRUE(same_token(a, a));
  EXPECT_FALSE(same_token("", a));
  EXPECT_FALSE(same_token(a.substr(0, 63), a));
  EXPECT_FALSE(same_token(a + "0", a));
  std::string last = a;
  last.back() = last.back() == '0' ? '1' : '0';
  EXPECT_FALSE(same_token(last, a));
  EXPECT_FALSE(same_token("", ""));
}

TEST(RoomFile, ReadsSimulatorsAndRefusesMistakes) {
  std::string error;
  const auto room = read_room(
      "# the room\nalice 127.0.0.1:8001 aaaaaaaaaaaaaaaa\n\nbob http://10.0.0.2:8002/ "
      "bbbbbbbbbbbbbbbb\n",
      error);
  ASSERT_EQ(room.size(), 2u) << error;
  EXPECT_EQ(room[1].address, "10.0.0.2:8002");
  // A missing port, a short token, an extra field, a port out of range, or a slash in the host
  // each leave the room empty and set error.
  for (const char* bad :
       {"alice 127.0.0.1 aaaaaaaaaaaaaaaa", "alice 127.0.0.1:8001 short",
        "alice 127.0.0.1:8001 aaaaaaaaaaaaaaaa extra", "alice 127.0.0.1:99999 aaaaaaaaaaaaaaaa",
        "alice a/b:80 aaaaaaaaaaaaaaaa"}) {
    error.clear();
    EXPECT_TRUE(read_room(bad, error).empty());
    EXPECT_FALSE(error.empty()) << bad;
  }
  // A listen address may be a bare port, 0 included, or a host, bracketed IPv6 address or name
  // with a port; an empty text, a word, a port out of range, a missing host or port, or a space
  // are refused.
  for (const char* good : {"8000", "0", "127.0.0.1:8000", "[::1]:8000", "localhost:1"})
    EXPECT_TRUE(read_listen_address(good, error)) << good;
  for (const char* bad : {"", "x", "70000", ":80", "a b:80", "127.0.0.1:"})
    EXPECT_FALSE(read_listen_address(bad, error)) << bad;
}

}  // namespace
}  // namespace fd
