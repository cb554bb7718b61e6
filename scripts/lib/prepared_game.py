#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes into the folder given a saved game and statistics for scripts/screenshots and scripts/bench:
# column 0 holds a run of twelve cards, King to Two, and column 1 its Ace.
# A one-suit game with seven suits removed and the last one a single move from complete.
import sys
work = sys.argv[1]
bom = "\ufeff"
def card(i, before, nxt, pos, column, shadow, visible, gather):
    v = i % 13 + 1 if i < 104 else -10
    color = 4 if i < 104 else -1
    b = lambda x: "True" if x else "False"
    return (f'<Card ID="{i}"><before>{before}</before><next>{nxt}</next><ShuffleID>{i if i < 104 else i + 999}</ShuffleID>'
            f'<_position>({pos[0]:g}, {pos[1]:g}, {pos[2]:g})</_position><_TableColumn>{column}</_TableColumn>'
            f'<_Value>{v}</_Value><_CardColor>{color}</_CardColor><_shadow>{b(shadow)}</_shadow><_visible>{b(visible)}</_visible>'
            f'<IsAdditionalCard>False</IsAdditionalCard><IsGather>{b(gather)}</IsGather></Card>')
cards = []
for n in range(7):  # removed suits: King 13n+12 down to Ace 13n
    for j in range(13):
        i = 13 * n + j
        nxt = "null" if j == 0 else str(i - 1)
        before = "null" if j == 12 else str(i + 1)
        x = 5.4 + 0.07 * min(n, 3)
        cards.append(card(i, before, nxt, (x, 2.66, round(1.18 - 0.28 * n - 0.01 * (j + 1), 4)), 0, True, True, True))
y = 0.925
for k, i in enumerate(range(103, 91, -1)):  # column 0: King to Two
    before = "104" if i == 103 else str(i + 1)
    nxt = str(i - 1) if i > 92 else "null"
    cards.append(card(i, before, nxt, (-5.4, round(y - 0.3 * k, 4), round(-0.01 * (k + 1), 4)), 0, False, True, False))
cards.append(card(91, "105", "null", (-4.2, 0.925, -0.01), 1, False, True, False))
for c in range(10):
    nxt = {0: "103", 1: "91"}.get(c, "null")
    cards.append(card(104 + c, "null", nxt, (round(-5.4 + 1.2 * c, 4), 1, 0), c, False, False, False))
board = "".join(f'<Board ID="{c}">{ {0: 92, 1: 91}.get(c, 104 + c) }</Board>' for c in range(10))
game = (bom + '<?xml version="1.0" encoding="utf-8"?><game><ChosenGame>1</ChosenGame><AdditionalCardsCounter>-1'
        '</AdditionalCardsCounter><GatherCounter>7</GatherCounter><Moves>161</Moves><GameTime>00:09:12.4170000</GameTime>'
        '<Points>1539</Points><BoardElements>' + board + '</BoardElements><History /><Cards>' + "".join(cards) +
        '</Cards></game>')
open(f"{work}/game.xml", "w", encoding="utf-8").write(game)
def record(name, played, won, high, best, fewest, streak):
    return (f"<{name}><GamesPlayed>{played}</GamesPlayed><GamesWon>{won}</GamesWon><HighScore>{high}</HighScore>"
            f"<AllScores>{high * won}</AllScores><BestTime>{best}</BestTime><AllTime>01:40:00</AllTime>"
            f"<FewestMoves>{fewest}</FewestMoves><AllMoves>{fewest * played}</AllMoves><WinningStreak>{streak}"
            f"</WinningStreak><tmpStreak>1</tmpStreak><LastGameWin>True</LastGameWin></{name}>")
stats = (bom + '<?xml version="1.0" encoding="utf-8"?><Statistics>' + record("OneSuit", 12, 7, 1450, "00:10:31", 171, 3) +
         record("TwoSuits", 5, 2, 1180, "00:18:05", 244, 1) + record("FourSuits", 3, 0, 0, "00:00:00", 0, 0) +
         '</Statistics>')
open(f"{work}/statistics.xml", "w", encoding="utf-8").write(stats)
