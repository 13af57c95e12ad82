"""Calendar oracle for the date tests: moments from 1970 to 2099 as seconds since 1970-01-01 00:00:00
(no time zone) with their calendar fields, from Python's datetime.

Prints one line per moment: "stamp year month day hour minute second".
The moments: one per day (the time of day varying from day to day), and for every year its first
and last second, the last second of every month, 28 and 29 February and 1 March around midnight.
"""

from datetime import datetime, timedelta

EPOCH = datetime(1970, 1, 1)
LAST = datetime(2099, 12, 31, 23, 59, 59)


def line(moment):
    stamp = (moment - EPOCH) // timedelta(seconds=1)
    m = moment
    return f"{stamp} {m.year} {m.month} {m.day} {m.hour} {m.minute} {m.second}"


def main():
    moments = set()
    day = EPOCH
    n = 0
    while day <= LAST:
        moments.add(day + timedelta(seconds=(n * 7919) % 86400))
        n += 1
        day += timedelta(days=1)
    for year in range(1970, 2100):
        moments.add(datetime(year, 1, 1))
        moments.add(datetime(year, 12, 31, 23, 59, 59))
        for month in range(1, 13):
            first_of_next = datetime(year + 1, 1, 1) if month == 12 else datetime(year, month + 1, 1)
            moments.add(first_of_next - timedelta(seconds=1))
        moments.add(datetime(year, 2, 28, 23, 59, 59))
        moments.add(datetime(year, 3, 1))
        if year % 4 == 0:
            moments.add(datetime(year, 2, 29))
            moments.add(datetime(year, 2, 29, 12))
            moments.add(datetime(year, 2, 29, 23, 59, 59))
    moments.add(datetime(2038, 1, 19, 3, 14, 7))
    moments.add(datetime(2038, 1, 19, 3, 14, 8))
    kept = sorted(m for m in moments if EPOCH <= m <= LAST)
    print("\n".join(line(m) for m in kept))


if __name__ == "__main__":
    main()
