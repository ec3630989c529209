#!/usr/bin/env python3
"""The game as a process over its backend.

    backend_process_test.py child QB_GAME CONTENT                    kills over the game's own backend
    backend_process_test.py separate QB_GAME QB_SERVICES TITLE_DATA  kills over a backend the test runs
    backend_process_test.py late QB_GAME QB_SERVICES TITLE_DATA      a backend that comes up 5 s late
    backend_process_test.py login QB_GAME                            the first login's duties, once

The kill modes kill the game, and in "separate" mode its backend, with SIGKILL at seeded moments
while the simulated player plays the standard funnel, restart it on the same data folder until
enough wins are counted, and then check that the backend counted every win exactly once.

In "separate" mode the game talks to the backend through a small proxy of this script, which
sees each level result pass: the game is killed just after a win, before its result is sent, or
while the answer travels back, and the backend is killed while it holds a request or mid-level.
In "child" mode the moments are seeded times into a level or after the metagame starts.

The backend must end with: one account; one ledger entry per counted level result; the title
level number equal to their count; ST equal to the last answer's stars total, each answer adding
one to three stars; every result the proxy saw accepted in the ledger; and no result still kept
by the client after a last run that was not killed.

The kill modes' backend reads the content folder with room for many lives (the runs lose levels,
and a life comes back only after half an hour); CONTENT is the folder, in "separate" mode the
one that holds TITLE_DATA's folder.
"""
import fcntl
import json
import os
import queue
import random
import shutil
import signal
import socket
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

WINS = int(os.environ.get("QB_KILL_WINS", "2"))
SEED = int(os.environ.get("QB_KILL_SEED", "20261227"))
MAX_RUNS = 14
RUN_TIMEOUT = 180.0
STORED_RESULT_KEY = "LevelCompletedRequest"


def fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


class Lines:
    """The lines a process prints, read on a thread, each with the time it arrived."""

    def __init__(self, process):
        self.queue = queue.Queue()
        self.thread = threading.Thread(target=self._read, args=(process,), daemon=True)
        self.thread.start()

    def _read(self, process):
        for line in process.stdout:
            self.queue.put(line.rstrip("\n"))
        self.queue.put(None)

    def next(self, timeout):
        try:
            return self.queue.get(timeout=timeout)
        except queue.Empty:
            return ""


class Server:
    """A backend process over one database, restarted on the same port after a kill."""

    def __init__(self, program, database, title_data, content=None):
        self.program = program
        self.database = database
        self.title_data = title_data
        self.content = content
        self.port = 0
        self.process = None

    def start(self):
        deadline = time.monotonic() + 10
        while True:
            self.process = subprocess.Popen(
                [self.program, "--backend", "--backend-db", self.database, "--backend-title-data", self.title_data,
                 "--port", str(self.port)] + (["--backend-content", self.content] if self.content else []),
                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            line = self.process.stdout.readline()
            # The address line; a server killed a moment ago may still hold the database's lock.
            if "http://127.0.0.1:" in line:
                self.port = int(line.strip().rsplit(":", 1)[1].split("/")[0])
                threading.Thread(target=self._drain, args=(self.process,), daemon=True).start()
                return
            self.process.wait()
            if time.monotonic() > deadline:
                fail("the backend did not come up: " + line.strip())
            time.sleep(0.2)

    @staticmethod
    def _drain(process):
        for _ in process.stdout:
            pass

    def kill(self):
        if self.process and self.process.poll() is None:
            self.process.send_signal(signal.SIGKILL)
            self.process.wait()

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=20)


def read_http_message(sock, buffer):
    """One HTTP message (head and Content-Length body) from the socket; None when it closed."""
    while b"\r\n\r\n" not in buffer:
        data = sock.recv(65536)
        if not data:
            return None, buffer
        buffer += data
    head, rest = buffer.split(b"\r\n\r\n", 1)
    length = 0
    for line in head.split(b"\r\n")[1:]:
        name, _, value = line.partition(b":")
        if name.strip().lower() == b"content-length":
            length = int(value.strip())
    while len(rest) < length:
        data = sock.recv(65536)
        if not data:
            return None, buffer
        rest += data
    return (head, rest[:length]), rest[length:]


class Proxy:
    """Forwards the game's backend calls to the server and tells the test about level results.

    `plan` is what to do at the next level result: None, "before-send" (kill the game, send
    nothing), "answer-travel" (send, take the answer, kill the game before it gets it) or
    "server-holds" (kill the server while it holds the call, and start it again).
    """

    def __init__(self, server):
        self.server = server
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(64)
        self.port = self.listener.getsockname()[1]
        self.lock = threading.Lock()
        self.plan = None
        self.game = None
        self.events = []
        self.accepted = set()
        self.sent = []
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while True:
            client, _ = self.listener.accept()
            threading.Thread(target=self._serve, args=(client,), daemon=True).start()

    def _kill_game(self):
        if self.game and self.game.poll() is None:
            self.game.send_signal(signal.SIGKILL)

    def _serve(self, client):
        buffer = b""
        upstream = None
        try:
            while True:
                message, buffer = read_http_message(client, buffer)
                if message is None:
                    return
                head, body = message
                operation = None
                if b"ExecuteCloudScript" in head.split(b"\r\n", 1)[0]:
                    try:
                        request = json.loads(body)
                        if request.get("FunctionName") == "LevelCompleted":
                            operation = request["FunctionParameter"]["operationUid"]
                    except (ValueError, KeyError, TypeError):
                        pass
                plan = None
                if operation is not None:
                    with self.lock:
                        plan, self.plan = self.plan, None
                        self.sent.append(operation)
                        self.events.append((plan or "sent") + " " + operation)
                if plan == "before-send":
                    self._kill_game()
                    return
                if plan == "server-holds":
                    self.server.kill()
                    time.sleep(random.Random(operation).uniform(0.5, 3.0))
                    self.server.start()
                    return  # the call is lost with the server; the gateway tries again
                if upstream is None:
                    upstream = socket.create_connection(("127.0.0.1", self.server.port), timeout=30)
                upstream.sendall(head + b"\r\n\r\n" + body)
                answer, _ = read_http_message(upstream, b"")
                if answer is None:
                    return
                if operation is not None:
                    try:
                        data = json.loads(answer[1])["data"]
                        result = data["FunctionResult"]
                        if isinstance(result, str):
                            result = json.loads(result)
                        if result.get("actionResult"):
                            with self.lock:
                                self.accepted.add(operation)
                    except (ValueError, KeyError, TypeError, AttributeError):
                        pass
                if plan == "answer-travel":
                    self._kill_game()
                    return
                client.sendall(answer[0] + b"\r\n\r\n" + answer[1])
                if b"connection: close" in answer[0].lower():
                    return
        except OSError:
            return
        finally:
            client.close()
            if upstream is not None:
                upstream.close()


def roomy_content(content, work):
    """A copy of the backend's content in WORK whose rules allow many more lives; the other folders
    are links to CONTENT's."""
    copy = os.path.join(work, "content")
    os.makedirs(copy)
    for entry in os.listdir(content):
        if entry != "server":
            os.symlink(os.path.join(content, entry), os.path.join(copy, entry))
    shutil.copytree(os.path.join(content, "server"), os.path.join(copy, "server"))
    rules_path = os.path.join(copy, "server", "rules.json")
    with open(rules_path) as f:
        rules = json.load(f)
    rules["lives"]["maxLives"] = 99
    with open(rules_path, "w") as f:
        json.dump(rules, f)
    return copy


def wait_until_free(database):
    """Waits until no backend process holds the database (a killed game's own backend ends when
    its pipe to the game closes)."""
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        try:
            with open(database + ".lock", "rb") as lock:
                try:
                    fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
                    return
                except OSError:
                    pass
        except FileNotFoundError:
            return
        time.sleep(0.05)
    fail("the game's own backend still holds the database 10 s after the game ended")


def backend_state(database):
    with sqlite3.connect("file:" + database + "?mode=ro", uri=True, timeout=10) as db:
        accounts = [row[0] for row in db.execute("SELECT player_id FROM accounts")]
        ledger = db.execute(
            "SELECT operation, answer FROM ledger WHERE kind = 'function' AND name = 'LevelCompleted' "
            "ORDER BY created_ms, rowid").fetchall()
        level = db.execute("SELECT COALESCE(MAX(value), 0) FROM statistics WHERE name = 'TitleLevelNumber'").fetchone()[0]
        stars = db.execute("SELECT COALESCE(MAX(balance), 0) FROM currencies WHERE code = 'ST'").fetchone()[0]
    return accounts, ledger, level, stars


def kept_results(data_dir):
    path = os.path.join(data_dir, "playerprefs.sqlite")
    if not os.path.exists(path):
        return []
    with sqlite3.connect("file:" + path + "?mode=ro", uri=True, timeout=10) as db:
        return [row[0] for row in db.execute("SELECT key FROM prefs") if row[0].endswith(STORED_RESULT_KEY)]


def run_game(command, rng, proxy, server, child_mode, last):
    """Runs the game once; kills it at this run's seeded moment unless it is the last run."""
    game = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            text=True, start_new_session=True)
    lines = Lines(game)
    if proxy:
        proxy.game = game
    moment = None
    if not last:
        if child_mode:
            moment = rng.choice(["mid-level", "metagame"])
        else:
            moment = rng.choice(["mid-level", "before-send", "answer-travel", "server-holds", "server-mid-level"])
    print("run: " + (moment or "not killed"), flush=True)
    if proxy and moment in ("before-send", "answer-travel", "server-holds"):
        with proxy.lock:
            proxy.plan = moment
    kill_at = None
    killed = False
    levels_started = 0
    start = time.monotonic()
    output = []
    while True:
        if time.monotonic() - start > RUN_TIMEOUT:
            game.kill()
            fail("a run took longer than %d s; its last lines:\n%s" % (RUN_TIMEOUT, "\n".join(output[-30:])))
        line = lines.next(0.05)
        if line is None:
            break
        if line:
            output.append(line)
            if line.startswith("autoplay:"):
                print("  " + line, flush=True)
            if line.startswith("Level to load:"):
                levels_started += 1
                # The first level of a run is played a while, so that most runs count a win.
                if moment in ("mid-level", "server-mid-level") and kill_at is None and levels_started >= 2:
                    kill_at = time.monotonic() + rng.uniform(0.2, 4.0)
            if moment == "metagame" and line.startswith("scene loaded: metagame") and kill_at is None:
                kill_at = time.monotonic() + rng.uniform(0.0, 0.5)
        if kill_at is not None and time.monotonic() >= kill_at:
            kill_at = float("inf")
            killed = True
            if moment == "server-mid-level":
                server.kill()
                time.sleep(rng.uniform(0.5, 3.0))
                server.start()
                # The game goes on; it is stopped at its next level's start.
                moment = "mid-level"
                kill_at = None
            else:
                game.send_signal(signal.SIGKILL)
    code = game.wait()
    if last and code != 0:
        fail("the last run ended with %d; its last lines:\n%s" % (code, "\n".join(output[-30:])))
    reached = killed
    if proxy:
        with proxy.lock:
            if moment in ("before-send", "answer-travel", "server-holds"):
                reached = proxy.plan is None
            proxy.plan = None
    if not last and not reached:
        print("  (the run ended before its moment)", flush=True)
    return reached


def late_backend(game_program, services, title_data):
    """A backend that comes up 5 s after the game first tried it: headless frames wait out their share of a
    second while the gateway is busy, so its retries span the seconds its configuration says and
    the game logs in once the backend is there."""
    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    work = tempfile.mkdtemp(prefix="qb_late_")
    game = subprocess.Popen([game_program, "--headless", "--data-dir", os.path.join(work, "data"), "--frames", "30",
                             "--backend", "http://127.0.0.1:%d" % port],
                            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    lines = Lines(game)
    server = Server(services, os.path.join(work, "backend.sqlite"), title_data)
    server.port = port
    started = time.monotonic()
    output = []
    failures = []  # when the gateway's calls failed, before the backend was up
    try:
        while True:
            line = lines.next(0.05)
            if line is None:
                break
            if line:
                output.append(line)
                if "failed: HTTP 0" in line and server.process is None:
                    failures.append(time.monotonic())
            # The backend comes up 5 s after the game's first try fails.
            if server.process is None and failures and time.monotonic() - failures[0] > 5:
                server.start()
            if time.monotonic() - started > 120:
                game.kill()
                fail("the game did not end within 120 s:\n" + "\n".join(output[-30:]))
        code = game.wait()
    finally:
        server.stop()
    if server.process is None:
        fail("the game ended before the backend came up:\n" + "\n".join(output[-30:]))
    # The gateway waits 2 s of real time between tries; unpaced frames would make that a blink.
    gaps = [later - earlier for earlier, later in zip(failures, failures[1:])]
    if len(failures) < 2 or min(gaps) < 1.5:
        fail("the tries before the backend came up were %s s apart, not the 2 s the gateway waits"
             % ["%.2f" % gap for gap in gaps])
    if code != 0 or not any(line.startswith("PlayFabID: ") for line in output):
        fail("the game did not log in to a backend that came up 5 s late (exit %d):\n%s"
             % (code, "\n".join(output[-30:])))
    shutil.rmtree(work, ignore_errors=True)
    print("PASS", flush=True)


def first_login(game_program):
    """Two starts on one data folder: the first makes the account and sends the age group; the
    second logs in to the same account and sends nothing more."""
    work = tempfile.mkdtemp(prefix="qb_login_")
    data = os.path.join(work, "data")
    runs = []
    for _ in range(2):
        run = subprocess.run([game_program, "--headless", "--data-dir", data, "--frames", "1"],
                             stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                             timeout=120)
        ids = [line.split(": ", 1)[1] for line in run.stdout.splitlines() if line.startswith("PlayFabID: ")]
        sent = [line for line in run.stdout.splitlines() if line.startswith("First login: sending the age group")]
        if run.returncode != 0 or len(ids) != 1:
            fail("a start did not log in once (exit %d):\n%s" % (run.returncode, run.stdout[-3000:]))
        runs.append((ids[0], sent))
        wait_until_free(os.path.join(data, "backend.sqlite"))
    (first_id, first_sent), (second_id, second_sent) = runs
    if first_sent != ["First login: sending the age group Unknown"]:
        fail("the first start sent the age group %s" % first_sent)
    if second_sent:
        fail("the second start sent the age group again")
    if first_id != second_id:
        fail("the second start logged in as %s, not %s" % (second_id, first_id))
    with sqlite3.connect("file:" + os.path.join(data, "backend.sqlite") + "?mode=ro", uri=True) as db:
        stored = db.execute("SELECT player_id, value FROM read_only_data WHERE key = 'ageGroup'").fetchall()
    if stored != [(first_id, "Unknown")]:
        fail("the backend keeps the age groups %s" % stored)
    shutil.rmtree(work, ignore_errors=True)
    print("PASS", flush=True)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "login":
        return first_login(sys.argv[2])
    if len(sys.argv) == 5 and sys.argv[1] == "late":
        return late_backend(sys.argv[2], sys.argv[3], sys.argv[4])
    if len(sys.argv) < 4 or sys.argv[1] not in ("child", "separate"):
        fail(__doc__)
    mode, game_program = sys.argv[1], sys.argv[2]
    child_mode = mode == "child"
    rng = random.Random(SEED + (0 if child_mode else 1))
    work = tempfile.mkdtemp(prefix="qb_kill_")
    data = os.path.join(work, "data")
    server = proxy = None
    if child_mode:
        database = os.path.join(data, "backend.sqlite")
        backend_args = ["--backend-content", roomy_content(sys.argv[3], work)]
    else:
        if len(sys.argv) < 5:
            fail("separate mode needs QB_SERVICES and the title data file")
        database = os.path.join(work, "backend.sqlite")
        content = roomy_content(os.path.dirname(os.path.dirname(os.path.abspath(sys.argv[4]))), work)
        server = Server(sys.argv[3], database, sys.argv[4], content)
        server.start()
        proxy = Proxy(server)
        backend_args = ["--backend", "http://127.0.0.1:%d" % proxy.port]
    try:
        runs = 0
        moments = 0
        while True:
            counted = backend_state(database)[2] if os.path.exists(database) else 0
            last = counted >= WINS
            if runs >= MAX_RUNS:
                fail("%d runs counted only %d wins" % (runs, counted))
            # The last run plays one level to the end: its own result is answered and nothing stays kept.
            levels = "1" if last else "4"
            command = [game_program, "--headless", "--data-dir", data, "--level-tutorial", "off", "--metagame-tutorial", "off",
                       "--autoplay-levels", levels,
                       "--seed", str(SEED + runs)] + backend_args
            if run_game(command, rng, proxy, server, child_mode, last) and not last:
                moments += 1
            runs += 1
            if child_mode:
                wait_until_free(database)
            if last:
                break
    finally:
        if server:
            server.stop()

    if moments == 0:
        fail("no run reached its moment: nothing was killed")
    accounts, ledger, level, stars = backend_state(database)
    print("moments reached %d; runs %d; ledger %d results; TitleLevelNumber %d; ST %d"
          % (moments, runs, len(ledger), level, stars), flush=True)
    if len(accounts) != 1:
        fail("expected one account, found %d" % len(accounts))
    operations = [operation for operation, _ in ledger]
    if len(set(operations)) != len(operations):
        fail("a level result is in the ledger twice")
    if level != len(ledger):
        fail("TitleLevelNumber %d but %d level results were counted" % (level, len(ledger)))
    totals = []
    for operation, answer in ledger:
        result = json.loads(answer)["FunctionResult"]
        if isinstance(result, str):
            result = json.loads(result)
        if not result.get("actionResult"):
            fail("the ledger keeps a refused result " + operation)
        totals.append(result["starsTotal"])
    previous = 0
    for total in totals:
        if not 1 <= total - previous <= 3:
            fail("a counted result added %d stars (totals %s)" % (total - previous, totals))
        previous = total
    if stars != previous:
        fail("ST is %d but the counted results add up to %d" % (stars, previous))
    if level < WINS:
        fail("only %d wins were counted" % level)
    if proxy:
        print("proxy saw: " + "; ".join(proxy.events), flush=True)
        missing = proxy.accepted - set(operations)
        if missing:
            fail("accepted results missing from the ledger: %s" % sorted(missing))
        if not set(operations) <= set(proxy.sent):
            fail("the ledger holds results the game never sent")
    kept = kept_results(data)
    if kept:
        fail("the client still keeps a level result after a clean run: %s" % kept)
    shutil.rmtree(work, ignore_errors=True)
    print("PASS", flush=True)


if __name__ == "__main__":
    main()
