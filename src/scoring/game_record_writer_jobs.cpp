// SPDX-License-Identifier: GPL-3.0-or-later
// The steps both history writers take for an opening or a game (the thread on the desktop in
// game_record_writer.cpp, the foreground writer of the browser in game_record_store_web.cpp),
// so that the two report them alike.
#include <string>

#include "scoring/game_record_store.h"
#include "scoring/game_record_writer.h"

GameRecordWriter::Result GameRecordWriter::OpeningResult(
    GameRecordStore& store, const GameRecordStore::OpenResult& opened) {
    using Kind = GameRecordWriter::Result::Kind;
    GameRecordWriter::Result result;
    result.kind = opened.ok && opened.writable ? Kind::Opened : Kind::OpenFailed;
    result.message = opened.message;
    result.setAsideAs = opened.setAsideAs;
    result.copyKeptAs = opened.copyKeptAs;
    if (result.kind == Kind::Opened) result.count = store.Count({});
    return result;
}

GameRecordWriter::Result GameRecordWriter::StoreGame(GameRecordStore& store, GameRecord& record) {
    using Kind = GameRecordWriter::Result::Kind;
    GameRecordWriter::Result result;
    std::string error;
    if (store.IsOpen() && store.Insert(record, error)) {
        result.kind = Kind::Stored;
        result.id = record.id;
        result.known = store.LastInsertWasKnown();
    } else {
        result.kind = Kind::StoreFailed;
        result.message = store.IsOpen() ? error : "the game history is not open";
    }
    return result;
}
