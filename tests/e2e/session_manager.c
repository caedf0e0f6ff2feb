/* A small X session manager (XSMP, on libSM) for the end-to-end tests: it takes one client and
 * ends the session when told to, as a desktop does at log-out.
 *
 * It prints "SESSION_MANAGER=<address>" once it listens (a local socket only), then one line for
 * each step of the protocol: "registered", "interact", "interact-done cancel=N",
 * "done success=N", then "die" (the client is told to end) or "cancelled" (the client cancelled
 * the log-out, which the manager then calls off), and "closed" when the client goes.
 * Commands on standard input, one a line:
 *   logout              the session ends; the client may ask the person (interact style Any)
 *   logout-no-questions the session ends and nobody may be asked (interact style None)
 */
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static SmsConn client;
static IceConn clientIce;
static int cancelled;

static void say(const char *line)
{
    printf("%s\n", line);
    fflush(stdout);
}

static Status registerClient(SmsConn sms, SmPointer data, char *previousId)
{
    (void)data;
    free(previousId);
    char *id = SmsGenerateClientID(sms);
    SmsRegisterClientReply(sms, id);
    free(id);
    say("registered");
    return 1;
}

static void interactRequest(SmsConn sms, SmPointer data, int dialogType)
{
    (void)data;
    (void)dialogType;
    SmsInteract(sms);
    say("interact");
}

static void interactDone(SmsConn sms, SmPointer data, Bool cancelShutdown)
{
    (void)sms;
    (void)data;
    cancelled = cancelShutdown;
    printf("interact-done cancel=%d\n", cancelShutdown ? 1 : 0);
    fflush(stdout);
}

static void saveYourselfDone(SmsConn sms, SmPointer data, Bool success)
{
    (void)data;
    printf("done success=%d\n", success ? 1 : 0);
    fflush(stdout);
    if (cancelled) {
        SmsShutdownCancelled(sms);
        say("cancelled");
    } else {
        SmsDie(sms);
        say("die");
    }
}

static void saveYourselfRequest(SmsConn sms, SmPointer data, int saveType, Bool shutdown,
                                int interactStyle, Bool fast, Bool global)
{
    (void)sms, (void)data, (void)saveType, (void)shutdown, (void)interactStyle, (void)fast;
    (void)global;
}

static void phase2Request(SmsConn sms, SmPointer data)
{
    (void)data;
    SmsSaveYourselfPhase2(sms);
}

static void closeConnection(SmsConn sms, SmPointer data, int count, char **reasons)
{
    (void)data;
    SmFreeReasons(count, reasons);
    IceConn ice = SmsGetIceConnection(sms);
    SmsCleanUp(sms);
    IceSetShutdownNegotiation(ice, False);
    IceCloseConnection(ice);
    client = NULL;
    clientIce = NULL;
    say("closed");
}

static void setProperties(SmsConn sms, SmPointer data, int count, SmProp **properties)
{
    (void)sms;
    (void)data;
    for (int i = 0; i < count; ++i)
        SmFreeProperty(properties[i]);
    free(properties);
}

static void deleteProperties(SmsConn sms, SmPointer data, int count, char **names)
{
    (void)sms;
    (void)data;
    for (int i = 0; i < count; ++i)
        free(names[i]);
    free(names);
}

static void getProperties(SmsConn sms, SmPointer data)
{
    (void)data;
    SmsReturnProperties(sms, 0, NULL);
}

static Status newClient(SmsConn sms, SmPointer data, unsigned long *mask, SmsCallbacks *callbacks,
                        char **failureReason)
{
    (void)data;
    (void)failureReason;
    client = sms;
    memset(callbacks, 0, sizeof *callbacks);
    callbacks->register_client.callback = registerClient;
    callbacks->interact_request.callback = interactRequest;
    callbacks->interact_done.callback = interactDone;
    callbacks->save_yourself_request.callback = saveYourselfRequest;
    callbacks->save_yourself_phase2_request.callback = phase2Request;
    callbacks->save_yourself_done.callback = saveYourselfDone;
    callbacks->close_connection.callback = closeConnection;
    callbacks->set_properties.callback = setProperties;
    callbacks->delete_properties.callback = deleteProperties;
    callbacks->get_properties.callback = getProperties;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
            SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask |
            SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    return 1;
}

/* The socket is private to the test's machine and user: any local client may connect. */
static Bool anyHost(char *hostName)
{
    (void)hostName;
    return True;
}

static void command(const char *line)
{
    if (!client)
        return;
    cancelled = 0;
    if (strcmp(line, "logout") == 0)
        SmsSaveYourself(client, SmSaveBoth, True, SmInteractStyleAny, False);
    else if (strcmp(line, "logout-no-questions") == 0)
        SmsSaveYourself(client, SmSaveBoth, True, SmInteractStyleNone, False);
    else
        return;
    IceFlush(clientIce);
    say("save-yourself");
}

int main(void)
{
    char error[256];
    if (!SmsInitialize("quillpad-test", "1.0", newClient, NULL, anyHost, sizeof error, error)) {
        fprintf(stderr, "SmsInitialize: %s\n", error);
        return 1;
    }
    int count = 0;
    IceListenObj *listeners = NULL;
    if (!IceListenForConnections(&count, &listeners, sizeof error, error)) {
        fprintf(stderr, "IceListenForConnections: %s\n", error);
        return 1;
    }
    IceListenObj local = NULL;
    for (int i = 0; i < count; ++i) {
        IceSetHostBasedAuthProc(listeners[i], anyHost);
        char *id = IceGetListenConnectionString(listeners[i]);
        if (!local && (strncmp(id, "local/", 6) == 0 || strncmp(id, "unix/", 5) == 0)) {
            local = listeners[i];
            printf("SESSION_MANAGER=%s\n", id);
            fflush(stdout);
        }
        free(id);
    }
    if (!local) {
        fprintf(stderr, "no local socket to listen on\n");
        return 1;
    }

    char line[256];
    size_t filled = 0;
    for (;;) {
        struct pollfd fds[3] = {{0, POLLIN, 0}, {IceGetListenConnectionNumber(local), POLLIN, 0},
                                {clientIce ? IceConnectionNumber(clientIce) : -1, POLLIN, 0}};
        if (poll(fds, 3, -1) < 0)
            continue;
        if (fds[0].revents & (POLLIN | POLLHUP)) {
            ssize_t got = read(0, line + filled, sizeof line - 1 - filled);
            if (got <= 0)
                return 0; /* the test has ended */
            filled += (size_t)got;
            char *end;
            while ((end = memchr(line, '\n', filled))) {
                *end = '\0';
                command(line);
                filled -= (size_t)(end + 1 - line);
                memmove(line, end + 1, filled);
            }
        }
        if (fds[1].revents & POLLIN) {
            IceAcceptStatus status;
            IceConn ice = IceAcceptConnection(local, &status);
            if (ice && status == IceAcceptSuccess && !clientIce)
                clientIce = ice;
        }
        if (fds[2].revents & (POLLIN | POLLHUP)) {
            if (IceProcessMessages(clientIce, NULL, NULL) == IceProcessMessagesIOError) {
                if (client)
                    SmsCleanUp(client);
                IceSetShutdownNegotiation(clientIce, False);
                IceCloseConnection(clientIce);
                client = NULL;
                clientIce = NULL;
                say("closed");
            }
        }
    }
}
