/*
 * Checks the exact bytes a form encodes to, and how a scripted client delivers answers to started
 * requests. The form tests add fields in order, encode, and compare the result with literal text.
 * The client tests first queue replies by URL fragment, then start requests, and only then call
 * Poll, because callbacks must not run inside Start. What the client recorded is inspected
 * afterwards.
 */
#include "platform/net/FakeHttpClient.h"
#include "platform/net/HttpForm.h"

#include <gtest/gtest.h>

namespace {

using namespace engine::net;

TEST(HttpForm, UrlEncodedKeepsOrderRepeatsAndEscapesEverythingReserved) {
    HttpForm form;
    form.AddField("a", "1");
    form.AddField("b", "ñ €");
    form.AddField("a", "x&y=z+%/?#");
    form.AddField("n", std::int64_t{-42});
    form.AddField("", "");
    auto encoded = form.Encode();
    EXPECT_EQ(encoded.contentType, "application/x-www-form-urlencoded");
    // In UTF-8 ñ is C3 B1 and € is E2 82 AC, and each byte is escaped separately. A space becomes
    // %20 rather than a plus sign. The field with an empty name and value still leaves its bare
    // equals sign at the end.
    EXPECT_EQ(encoded.body, "a=1&b=%C3%B1%20%E2%82%AC&a=x%26y%3Dz%2B%25%2F%3F%23&n=-42&=");
    // The name was added twice, and lookup must give the first value.
    EXPECT_EQ(form.Field("a"), "1");
    EXPECT_FALSE(form.Field("missing"));
}

TEST(HttpForm, MultipartBoundaryNeverOccursInContentAndNamesCannotBreakHeaders) {
    HttpForm form;
    form.AddField("user\"\r\nX-Injected: 1", "value");
    // The content has a zero byte inside and ends in CR LF and two dashes, the same bytes that
    // lead into a boundary line.
    form.AddFile("photo", "me.jpg", "image/jpeg", {0xff, 0xd8, 0, '\r', '\n', '-', '-'});
    auto encoded = form.Encode();
    const std::string prefix = "multipart/form-data; boundary=";
    ASSERT_EQ(encoded.contentType.rfind(prefix, 0), 0u);
    std::string boundary = encoded.contentType.substr(prefix.size());
    EXPECT_NE(encoded.body.find("name=\"user%22%0D%0AX-Injected: 1\""), std::string::npos);
    EXPECT_EQ(encoded.body.find("\r\nX-Injected"), std::string::npos);
    EXPECT_NE(encoded.body.find("filename=\"me.jpg\"\r\nContent-Type: image/jpeg\r\n\r\n"), std::string::npos);
    // The 6 counts the two leading dashes, the two trailing ones and CR LF, so the substring is
    // the whole closing delimiter.
    EXPECT_EQ(encoded.body.substr(encoded.body.size() - boundary.size() - 6), "--" + boundary + "--\r\n");
    EXPECT_NE(form.Encode().contentType, encoded.contentType);  // a fresh boundary each time
}

TEST(FakeHttpClient, AnswersInALaterPollByScriptAndRecordsRequests) {
    FakeHttpClient fake;
    fake.Reply("api/play", HttpResponse::Body("first"));
    fake.Reply("api/play", HttpResponse::ErrorStatus(500, "HTTP/1.1 500 Internal Server Error"));
    std::vector<std::string> seen;
    auto record = [&](HttpResponse r) { seen.push_back(r.Ok() ? r.body : r.error); };

    HttpForm form;
    form.AddField("bet", "5");
    fake.Start(HttpRequest::Post("http://x/api/play", form).AddHeader("Game", "3"), record);
    fake.Start(HttpRequest::Post("http://x/api/play", form), record);
    // No reply is scripted for this URL, so the request stays pending through the first Poll until
    // Answer supplies one by id.
    HttpRequestId waiting = fake.Start(HttpRequest::Get("http://x/api/other"), record);
    EXPECT_TRUE(seen.empty());
    fake.Poll();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "HTTP/1.1 500 Internal Server Error"}));
    EXPECT_EQ(fake.Pending(), std::vector<HttpRequestId>{waiting});
    ASSERT_EQ(fake.Requests().size(), 3u);
    EXPECT_EQ(fake.Requests()[0].request.form->Field("bet"), "5");
    EXPECT_EQ(fake.Requests()[0].request.headers[0].value, "3");

    EXPECT_TRUE(fake.Answer(waiting, HttpResponse::Network("refused")));
    fake.Poll();
    EXPECT_EQ(seen.back(), "refused");
    EXPECT_EQ(fake.ActiveCount(), 0u);
}

TEST(FakeHttpClient, CancelledAndOrphanedRequestsRunNoCallback) {
    FakeHttpClient fake;
    fake.Reply("", HttpResponse::Body("a"));
    fake.Reply("", HttpResponse::Body("b"));
    int calls = 0;
    auto owner = std::make_shared<int>(0);
    HttpRequestId cancelled = fake.Start(HttpRequest::Get("http://x/1"), [&](HttpResponse) { ++calls; });
    fake.StartFor(owner, HttpRequest::Get("http://x/2"), [&](HttpResponse) { ++calls; });
    fake.Cancel(cancelled);
    owner.reset();
    fake.Poll();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(fake.Requests()[0].cancelled);
    EXPECT_TRUE(fake.Requests()[1].cancelled);
    // Neither request may use up a scripted reply, so both are still left.
    EXPECT_EQ(fake.UnusedReplies(), 2u);
}

}  // namespace
