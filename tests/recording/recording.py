"""Reads the recorded sessions of the window (see FormRecording.h)."""
import os

SESSIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "sessions")


def unescape(token):
    if token == "\\e":
        return ""
    out, i = [], 0
    table = {"\\": "\\", "s": " ", "t": "\t", "n": "\n", "r": "\r", "p": "|", "q": "="}
    while i < len(token):
        if token[i] == "\\":
            out.append(table[token[i + 1]])
            i += 2
        else:
            out.append(token[i])
            i += 1
    return "".join(out)


def read_sessions(files=("keyboard-and-focus.txt", "window-sessions.txt")):
    for name in files:
        current, sequence = {}, None
        with open(os.path.join(SESSIONS, name), encoding="utf-8") as f:
            for line in f:
                line = line.rstrip("\n")
                if not line or line.startswith("#"):
                    continue
                tokens = line.split(" ")
                if tokens[0] == "seq":
                    if sequence:
                        yield sequence
                    sequence, current = {"seed": tokens[1], "start": None, "steps": []}, {}
                elif tokens[0] == "a":
                    action = tokens[1:]
                    if action[0] == "type":
                        action = ["type", "Edit1", unescape(action[-1])]
                    sequence["steps"].append([action, [], None])
                elif tokens[0] == "w":
                    sequence["steps"][-1][1].append((tokens[1] == "1", unescape(tokens[2])))
                elif tokens[0] == "s":
                    for token in tokens[1:]:
                        key, _, value = token.partition("=")
                        current[key] = value
                    if sequence["start"] is None:
                        sequence["start"] = dict(current)
                    else:
                        sequence["steps"][-1][2] = dict(current)
        if sequence:
            yield sequence
