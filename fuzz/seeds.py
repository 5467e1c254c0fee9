#!/usr/bin/env python3
"""Writes the first inputs of each fuzz target's corpus: the shipped content files, the service's
own replies (from a pairly-server it is pointed at, e.g. one started from build-fuzz/bin), real
requests for every route, and a few hand-made odd inputs. `make fuzz` then grows and minimises
the corpus; this only needs running again when a parser gains a new input kind.
    fuzz/seeds.py http://127.0.0.1:18391"""
import hashlib
import json
import pathlib
import struct
import sys
import urllib.request
import zlib

here = pathlib.Path(__file__).resolve().parent
content = here.parent / "content"


def put(target, data):
    if isinstance(data, str):
        data = data.encode()
    folder = here / "corpus" / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / ("seed-" + hashlib.sha1(data).hexdigest()[:16])).write_bytes(data)


def record(kind, version, payload):
    body = b"PRLY" + struct.pack("<HBI", version, kind, len(payload)) + payload
    return body + struct.pack("<I", zlib.crc32(body) & 0xFFFFFFFF)


def text(value):
    return struct.pack("<I", len(value)) + value


def record_files():
    settings = struct.pack("<???ffi", True, False, True, 0.5, 1.0, 2)
    player = struct.pack("<?qB", True, 638456832000000000, 1) + b"\x01" + text(b'{"SeasonalClaimable":0}')
    credential2 = struct.pack("<i", 2) + text(b"a@b.example") + b"\x02" + text(b"sealed") + b"\x01"
    credential1 = struct.pack("<i", 2) + text(b"a@b.example") + text(b"secret") + b"\x00"
    payloads = [(1, 2, settings), (2, 2, player), (3, 2, credential2), (3, 1, credential1), (4, 2, b"\x01"),
                (5, 2, text(b"hello"))]
    for kind, version, payload in payloads:
        put("record_files", bytes([kind - 1]) + record(kind, version, payload))
        put("record_files", bytes([(kind - 1) | 8 | (16 if version == 1 else 0)]) + payload)
    put("record_files", b"\x05" + b'{"TutorialComplete":true,"TimeStamp":"2024-03-12T10:00:00.0000000Z","JsonData":null}')
    put("record_files", b"\x05" + b'{"TimeStamp":"2024-03-12T10:00:00.0000000+07:00","JsonData":"{}"}')
    put("record_files", b"\x01PRLY")


def progress_json():
    put("progress_json", b'{"SeasonalClaimable":1,"DataMissionPlayer":[{"Stage":1,"MissionID":1,"LevelPair":2,'
        b'"TimeComplete":0.2,"IsLocked":false}],"DataAchievements":[{"IDAchievements":"ACH1","CurrentMilestone":3,'
        b'"IsTarget1Complete":1,"IsTarget2Complete":0,"IsTarget3Complete":0,"Target1":2000,"Target2":10000,'
        b'"Target3":40000,"Reward1":200,"Reward2":600,"Reward3":2000}],"EventSaved":2,"BackCard":1,"BackgroundAP":3}')
    put("progress_json", b'{"seasonalclaimable":0,"DataMissionPlayer":null,"DataAchievements":[{"IDAchievements":null}]}')
    put("progress_json", b'{"DataMissionPlayer":[{"TimeComplete":3.4028235e38}]}')


def content_tables():
    for resource in sorted((content / "strings").glob("bundlestring_*.txt")):
        put("content_tables", b"\x00PLAYFAB_ERROR_TITLE\n{0}\n" + resource.read_bytes())
    put("content_tables", b"\x00COUNT\n{1}{0}\nCOUNT={0} of {1}\r\nA=b=c\rno equals\n=empty key\n")
    put("content_tables", b"\x01" + (content / "tables" / "missions.txt").read_bytes())
    put("content_tables", b"\x02" + (content / "tables" / "achievements.txt").read_bytes())
    put("content_tables", b"\x01h\r\n1;2;3;nan;1\r\n1;2;3;1e39;0\n;;;;\n")


def layouts():
    for layout in sorted((content / "layouts").rglob("*.json")):
        put("layouts", layout.read_bytes())
    put("layouts", b'{"name":"a","children":[{"prefab":"PopupError"},{"prefab":"../Home"},{"name":1}],'
        b'"image":{"color":"#12345"},"size":[1e39,-1]}')


def title_seed():
    kinds = ["currencies", "statistics", "news", "catalog", "store", "titledata"]
    title = content / "title"
    files = {"currencies": [title / "currencies.json"], "statistics": [title / "statistics.json"],
             "news": [title / "news.json"], "catalog": sorted((title / "catalogs").glob("*")),
             "store": sorted((title / "stores").glob("*")), "titledata": sorted((title / "titledata").glob("*"))}
    for kind, paths in files.items():
        for path in paths:
            put("title_seed", bytes([kinds.index(kind)]) + path.read_bytes())


class Service:
    def __init__(self, url):
        self.url = url
        self.ticket = ""

    def call(self, method, path, body=b"", ticket=True):
        request = urllib.request.Request(self.url + path, data=body if method != "GET" else None, method=method)
        request.add_header("Content-Type", "application/json")
        if ticket and self.ticket:
            request.add_header("Authorization", "Bearer " + self.ticket)
        try:
            with urllib.request.urlopen(request) as reply:
                return reply.read()
        except urllib.error.HTTPError as failure:
            return failure.read()


# Each route with a body it accepts; the reply readers (see ClientReplies.cpp) by their index.
ROUTES = [
    ("/v1/auth/device", {"TitleId": "PAIR1", "AndroidDeviceId": "seed-device", "OS": "Linux", "CreateAccount": True}, 0),
    ("/v1/auth/custom", {"TitleId": "PAIR1", "CustomId": "seed-custom", "CreateAccount": True}, 0),
    ("/v1/auth/email", {"TitleId": "PAIR1", "Email": "seed@pairly.example", "Password": "seed-password"}, 0),
    ("/v1/auth/game-services", {"TitleId": "PAIR1", "ServerAuthCode": "code", "CreateAccount": True}, 0),
    ("/v1/account/link-game-services", {"ServerAuthCode": "code", "ForceLink": False}, 1),
    ("/v1/account/add-username-password", {"Username": "seeduser", "Email": "seed@pairly.example",
                                           "Password": "seed-password"}, 2),
    ("/v1/account/display-name", {"DisplayName": "Seed"}, 3),
    ("/v1/account/avatar", {"ImageUrl": "https://pairly.example/a.png"}, 4),
    ("/v1/account/info", {}, 5),
    ("/v1/player/data/update", {"Data": {"PLAYER_DATA": "{\"tuto\":true}", "OTHER": "x"}}, 7),
    ("/v1/player/data/get", {"Keys": ["PLAYER_DATA", "OTHER"]}, 6),
    ("/v1/player/purchase", {"ItemId": "BC_BLUE", "VirtualCurrency": "GD", "Price": 100, "StoreId": "DEFAULT_STORE"}, 12),
    ("/v1/player/inventory", {}, 8),
    ("/v1/player/consume-item", {"ItemInstanceId": "0000000000000000", "ConsumeCount": 1}, 9),
    ("/v1/functions/execute", {"FunctionName": "giftGold", "FunctionParameter": {"amount": 10}}, 16),
    ("/v1/functions/execute", {"FunctionName": "consumeEnergy", "FunctionParameter": {"amount": 1}}, 16),
    ("/v1/functions/execute", {"FunctionName": "substractVC", "FunctionParameter": {"currency": "GD", "amount": 1}}, 16),
    ("/v1/functions/execute", {"FunctionName": "addTrophy", "FunctionParameter": {"amount": 2}}, 16),
    ("/v1/title/data", {"Keys": ["EventsGame", "UpdateConfig", "DailyRewards2"]}, 13),
    ("/v1/title/news", {"Count": 5}, 14),
    ("/v1/title/time", {}, 15),
    ("/v1/title/catalog", {"CatalogVersion": "MainCatalog"}, 10),
    ("/v1/title/store", {"StoreId": "DEFAULT_STORE"}, 11),
    ("/v1/statistics/update", {"Statistics": [{"StatisticName": "LeaderboardEvent", "Value": 7}]}, 18),
    ("/v1/leaderboard/get", {"StatisticName": "LeaderboardEvent", "StartPosition": 0, "MaxResultsCount": 10}, 17),
    ("/v1/leaderboard/around-player", {"StatisticName": "LeaderboardEvent", "MaxResultsCount": 5}, 17),
    ("/v1/files/initiate-upload", {"FileNames": ["save"]}, 19),
    ("/v1/files/finalize-upload", {"FileNames": ["save"]}, 20),
    ("/v1/files/list", {}, 20),
    ("/v1/files/abort-upload", {"FileNames": ["save"]}, 21),
    ("/v1/game-services/sign-in", {"AccountId": "seed", "AccountSecret": "secret", "DisplayName": "Seed"}, None),
    ("/v1/game-services/server-auth-code", {}, None),
    ("/v1/game-services/achievements/increment", {"AchievementId": "ACH1", "Steps": 2}, None),
    ("/v1/game-services/achievements/list", {}, None),
]
FAILURE_READER = 22
EVENTS_READER, UPDATE_READER, DAILY_READER = 25, 26, 27


def service_seeds(url):
    service = Service(url)
    signed = json.loads(service.call("POST", ROUTES[0][0], json.dumps(ROUTES[0][1]).encode()))
    service.ticket = signed["SessionTicket"]
    for path, body, reader in ROUTES:
        data = json.dumps(body).encode()
        put("request_bodies", b"\x00" + path.encode() + b"\n" + data)
        reply = service.call("POST", path, data)
        if reader is not None:
            answer = json.loads(reply)
            put("client_replies", bytes([FAILURE_READER if "errorDetails" in answer else reader]) + reply)
        if path == "/v1/title/data":
            for key, value in json.loads(reply).get("Data", {}).items():
                reader_of = {"EventsGame": EVENTS_READER, "UpdateConfig": UPDATE_READER, "DailyRewards2": DAILY_READER}
                if key in reader_of:
                    put("client_replies", bytes([reader_of[key]]) + value.encode())
        if path == "/v1/files/initiate-upload":
            upload = json.loads(reply)["UploadDetails"][0]["UploadUrl"]
            put("client_replies", bytes([24]) + upload.encode())
    put("client_replies", bytes([23]) + b"2024-03-12T10:00:00.123456Z")
    put("client_replies", bytes([FAILURE_READER]) + b'{"code":1059,"error":5,"errorDetails":{"a":[1,"b"],"c":"d"}}')
    put("request_bodies", b"\x00/v1/player/data/update\n{\"Data\":{\"\":\"x\",\"k\":null,\"deep\":[[[[[]]]]]}}")
    put("request_bodies", b"\x01/v1/player/data/get\n{}")
    put("request_bodies", b"\x04/v1/files/upload/abc\nfile bytes")
    put("request_bodies", b"\x02/v1/files/download/abc\n")
    put("request_bodies", b"\x02/health\n")
    put("request_bodies", b"\x00/v1/functions/execute\n{\"FunctionName\":\"giftGold\",\"FunctionParameter\":{\"amount\":1e300}}")


def http_layer():
    body = b'{"TitleId":"PAIR1","AndroidDeviceId":"seed-http","CreateAccount":true}'
    put("http_layer", b"GET /health HTTP/1.1\r\nHost: x\r\n\r\n")
    put("http_layer", b"POST /v1/auth/device HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nContent-Length: "
        + str(len(body)).encode() + b"\r\n\r\n" + body)
    put("http_layer", b"POST /v1/auth/device HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"
        + b"%x\r\n" % len(body) + body + b"\r\n0\r\n\r\n")
    put("http_layer", b"GET /health HTTP/1.1\r\n\r\nGET /metrics HTTP/1.1\r\nConnection: close\r\n\r\n")
    put("http_layer", b"PUT /v1/files/upload/x HTTP/1.1\r\nContent-Length: 99999999999\r\n\r\nabc")
    put("http_layer", b"GET /nowhere?x=1 HTTP/1.0\r\nAuthorization: Bearer abc\r\n\r\n")


if __name__ == "__main__":
    record_files()
    progress_json()
    content_tables()
    layouts()
    title_seed()
    http_layer()
    if len(sys.argv) > 1:
        service_seeds(sys.argv[1])
