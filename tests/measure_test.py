#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""How bench/measure.py reads what it records, on made-up recordings: the screen file only
once Xvfb has written it, the first picture, the menu drawn after a title pause, the click
split from the game's input lines, the tour's script and levels, and a run that could not take
a figure failing by name."""
import argparse
import os
import sys
import tempfile
import time
import unittest

sys.dont_write_bytecode = True  # the test leaves nothing in the source tree

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "bench"))
import measure  # noqa: E402

MENU = [7] * 40  # the bands of the menu at rest
TITLE = [7] * 10 + [3] * 20 + [7] * 10  # a title screen: the middle differs from the menu


def frame(t, bands, picture=True):
    return (t, list(bands), picture)


def xwd_header(w, h, version=7, bits=32, colours=0):
    field = [0] * 25
    field[0], field[1], field[4], field[5], field[11], field[12], field[19] = 100, version, w, h, bits, 4 * w, colours
    return b"".join(v.to_bytes(4, "big") for v in field)


class Screen(unittest.TestCase):
    def test_the_screen_file_is_read_only_once_xvfb_has_written_all_of_it(self):
        w, h = 64, 40
        whole = xwd_header(w, h) + bytes(4 * w * h)
        cases = [
            ("created, not yet written", bytes(len(whole)), None),
            ("a header, no pixels yet", xwd_header(w, h), None),
            ("another screen's size", xwd_header(w, h + 1) + bytes(4 * w * (h + 1)), None),
            ("24-bit pixels", xwd_header(w, h, bits=24) + bytes(4 * w * h), None),
            ("complete", whole, (100, 0, 4 * w)),
            ("complete, with a colour map", xwd_header(w, h, colours=2) + bytes(24 + 4 * w * h), (100, 2, 4 * w)),
        ]
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "Xvfb_screen0")
            for what, content, want in cases:
                with self.subTest(what):
                    with open(path, "wb") as f:
                        f.write(content)
                    self.assertEqual(measure.xwd_layout(path, w, h), want)
            self.assertIsNone(measure.xwd_layout(os.path.join(d, "none"), w, h))


class StartUp(unittest.TestCase):
    def test_a_blank_window_is_not_the_first_picture(self):
        frames = [frame(0.07, [1] * 40, picture=False), frame(0.49, TITLE), frame(3.9, MENU)]
        self.assertEqual(measure.first_picture(frames), 0.49)
        self.assertIsNone(measure.first_picture(frames[:1]))

    def test_the_menu_is_drawn_when_the_screen_stays_the_menu(self):
        animated = list(MENU)
        animated[35] = 9  # Tux blinks: a band that moves by itself
        cases = [
            # (frames, bands left out, menu drawn at)
            ([frame(0.5, TITLE), frame(3.9, MENU)], set(), 3.9),
            # the title pause ends in the menu, and frames that differ only where things move
            # by themselves still count as the menu
            ([frame(0.5, TITLE), frame(3.9, MENU), frame(4.2, animated)], {35}, 3.9),
            ([frame(0.5, TITLE), frame(3.9, MENU), frame(4.2, animated)], set(), None),
            # a menu shown, then left for another picture, then back: drawn only the second time
            ([frame(0.5, MENU), frame(1.0, TITLE), frame(2.0, MENU)], set(), 2.0),
            # never the menu
            ([frame(0.5, TITLE)], set(), None),
            # most of the screen moves by itself: no answer rather than a wrong one
            ([frame(0.5, TITLE), frame(3.9, MENU)], set(range(25)), None),
        ]
        for frames, skip, want in cases:
            with self.subTest(frames=[f[0] for f in frames], skip=len(skip)):
                self.assertEqual(measure.menu_drawn(frames, MENU, skip), want)

    def test_the_banner_strip_is_the_bottom_bands(self):
        # the smart banner: 90 px over 720 px of height, 50 px up to 720, 32 px up to 400
        for h, want in [(800, {35, 36, 37, 38, 39}), (720, {33, 34, 35}), (480, {21, 22, 23}), (400, {18, 19})]:
            with self.subTest(h=h):
                self.assertEqual(measure.banner_bands(h), want)


class Clicks(unittest.TestCase):
    def test_each_click_takes_the_input_line_of_its_own_press(self):
        clicks = [{"pressed": 10.000, "seen": 10.012, "to_screen_ms": 12.0},
                  {"pressed": 20.000, "seen": 20.030, "to_screen_ms": 30.0},
                  {"pressed": 30.000, "seen": None, "to_screen_ms": None}]
        events = [
            {"event": "scene", "name": "MenuScene", "t": 1.0},
            {"type": "input", "kind": "move", "read": 10.001, "presented": 10.002},
            {"type": "input", "kind": "press", "read": 10.002, "presented": 10.010, "passes": 0, "work": 0.007},
            {"event": "scene", "name": "CountScene", "t": 10.05, "work": 0.03},
            {"type": "input", "kind": "press", "read": 20.015, "presented": 20.028, "passes": 1, "work": 0.009},
            {"event": "scene", "name": "MenuScene", "t": 20.06, "work": 0.02},
        ]
        measure.split_clicks(clicks, events)
        self.assertAlmostEqual(clicks[0]["press_to_read_ms"], 2.0, places=3)
        self.assertAlmostEqual(clicks[0]["read_to_presented_ms"], 8.0, places=3)
        self.assertAlmostEqual(clicks[0]["presented_to_screen_ms"], 2.0, places=3)
        self.assertEqual(clicks[0]["passes"], 0)
        self.assertAlmostEqual(clicks[1]["work_ms"], 9.0, places=3)
        self.assertEqual(clicks[1]["passes"], 1)
        self.assertAlmostEqual(clicks[0]["switch_work_ms"], 30.0, places=3)  # the game's switch
        self.assertNotIn("switch_work_ms", clicks[1])  # back to the menu is no game's switch
        self.assertNotIn("passes", clicks[2])  # no line for it: nothing made up
        s = measure.click_summary(clicks)
        self.assertEqual(s["clicks"], 2)
        self.assertEqual(s["click_to_screen_ms"], 21.0)
        self.assertEqual(s["click_to_screen_p90_ms"], 30.0)

    def test_a_game_without_input_lines_gives_no_split(self):
        clicks = [{"pressed": 1.0, "seen": 1.05, "to_screen_ms": 50.0}]
        measure.split_clicks(clicks, [{"event": "first_frame", "t": 0.5}])
        s = measure.click_summary(clicks)
        self.assertEqual(s["click_to_screen_ms"], 50.0)
        self.assertIsNone(s["click_read_to_presented_ms"])
        self.assertIsNone(s["click_passes"])

    def test_quantiles_take_the_nearest_rank(self):
        for values, q, want in [([5], 0.9, 5), (list(range(1, 11)), 0.9, 9), (list(range(1, 11)), 0.5, 5),
                                ([3, 1, 2], 0.99, 3), ([], 0.5, None)]:
            with self.subTest(values=values, q=q):
                self.assertEqual(measure.quantile(values, q), want)


class Tour(unittest.TestCase):
    def test_the_tour_visits_every_game_again_and_again_in_time_order(self):
        for seconds, visit in [(48, 5.5), (1800, 24)]:
            with self.subTest(seconds=seconds):
                lines = measure.tour_script(seconds, visit).splitlines()
                times = [float(line.split()[1]) for line in lines]
                self.assertEqual(times, sorted(times))
                self.assertLessEqual(times[-1], seconds)
                for button, _ in measure.TOUR_GAMES:
                    self.assertGreaterEqual(sum(line.endswith("tap @" + button) for line in lines), 2, button)
                visits = sum(line.endswith("tap @HomeButton") for line in lines)
                self.assertEqual(visits, int((seconds - 3) // visit))

    def test_a_scene_is_judged_by_the_level_of_each_visit_not_by_the_spike_of_a_switch(self):
        scenes = [(1.0, "MenuScene"), (10.0, "CountScene"), (20.0, "MenuScene"), (30.0, "CountScene")]
        # a sample a second: the menu at 40 MiB, a 70 MiB spike as the counting game loads, the
        # counting game at 45, the menu again at 42, the counting game again at 58
        samples = [(0.5, 5.0)] + [(t, 40.0) for t in range(1, 10)] + [(10.0, 70.0)] + \
                  [(t, 45.0) for t in range(11, 20)] + [(t, 42.0) for t in range(20, 30)] + \
                  [(t, 58.0) for t in range(30, 40)]
        curve, visits, per_scene = measure.tour_levels(samples, scenes, 0.0)
        self.assertEqual([v[0] for v in visits], ["MenuScene", "CountScene", "MenuScene", "CountScene"])
        self.assertEqual(curve[0], [0.5, 5.0, None])  # before the first scene: no scene, no visit
        self.assertEqual(per_scene["MenuScene"], {"visits": 2, "first_mib": 40.0, "first_peak_mib": 40.0,
                                                  "later_max_mib": 42.0, "later_peak_mib": 42.0, "growth_mib": 2.0})
        # the switch's spike is the counting game's first peak, beside its level
        self.assertEqual(per_scene["CountScene"], {"visits": 2, "first_mib": 45.0, "first_peak_mib": 70.0,
                                                   "later_max_mib": 58.0, "later_peak_mib": 58.0,
                                                   "growth_mib": 13.0})

    def test_a_visit_sampled_only_mid_switch_has_a_peak_and_no_level(self):
        scenes = [(1.0, "MenuScene"), (10.0, "CountScene"), (20.0, "MenuScene"), (21.0, "CountScene"),
                  (30.0, "MenuScene")]
        # the menu's second visit is a second long, sampled once as it shows (50 MiB, the
        # counting game's pictures not yet gone); the counting game's second visit rests at 44
        # after a 60 MiB spike as it shows
        samples = [(t, 40.0) for t in range(1, 10)] + [(t, 45.0) for t in range(10, 20)] + [(20.0, 50.0)] + \
                  [(21.0, 60.0)] + [(t, 44.0) for t in range(22, 30)] + [(t, 41.0) for t in range(30, 40)]
        curve, visits, per_scene = measure.tour_levels(samples, scenes, 0.0, settle=1.5)
        self.assertEqual(per_scene["MenuScene"], {"visits": 3, "first_mib": 40.0, "first_peak_mib": 40.0,
                                                  "later_max_mib": 41.0, "later_peak_mib": 50.0, "growth_mib": 1.0})
        self.assertEqual(per_scene["CountScene"]["later_max_mib"], 44.0)
        self.assertEqual(per_scene["CountScene"]["later_peak_mib"], 60.0)
        self.assertEqual(max(c[1] for c in curve), 60.0)  # the high-water mark keeps every sample
        self.assertEqual([len(v[2]) for v in visits], [7, 8, 0, 7, 8])  # from 1.5 s after each switch


class Cpu(unittest.TestCase):
    def test_a_thread_that_ends_in_the_window_takes_only_its_last_slice_with_it(self):
        import threading
        def spin(seconds):
            end = measure.now() + seconds
            while measure.now() < end:
                pass
        worker = threading.Thread(target=spin, args=(0.3,))
        worker.start()
        before = measure.thread_cpu_ns(os.getpid())
        worker.join()  # its whole life is counted in `before`; it is gone by the end
        # join returns once the thread's Python work is done; the kernel may list its task a
        # moment longer, with the growth since `before` that the next reading no longer sees
        gone = measure.now() + 5
        while str(worker.native_id) in os.listdir(f"/proc/{os.getpid()}/task") and measure.now() < gone:
            time.sleep(0.001)
        used = measure.cpu_ns_since(os.getpid(), before)
        self.assertGreaterEqual(used, 0)
        spin(0.05)
        self.assertGreater(measure.cpu_ns_since(os.getpid(), before), used, "the main thread's own work counts")


class Honesty(unittest.TestCase):
    def full_result(self):
        figures = {who: {k: 1.0 for k in keys} for who, keys in measure.REQUIRED.items()}
        return dict(figures, pop_cpu={"cpu_pct": 1, "cpu_pct_last": 1, "x_server_cpu_pct": 1},
                    pop_frames=[{"screen": "1280x800", "frame_p50_ms": 1, "frame_p99_ms": 2}],
                    tour={"rss_first_menu_mib": 30, "rss_max_mib": 33, "high_water_over_first_menu": 1.1,
                          "max_growth_over_first_visit_mib": 1, "max_peak_over_first_visit_mib": 2})

    def test_a_figure_that_could_not_be_taken_is_named(self):
        args = argparse.Namespace(tour_only=False, gcompris_click=None, pop_seconds=1, pop_frames=1, tour_seconds=1)
        peers = ["tuxmath", "gcompris"]
        self.assertEqual(measure.missing_figures(self.full_result(), args, peers), [])
        cases = [
            (lambda r: r["numbers"].update(click_to_screen_ms=None), ["numbers.click_to_screen_ms"]),
            (lambda r: r["tuxmath"].pop("key_to_screen_ms"), ["tuxmath.key_to_screen_ms"]),
            (lambda r: r.update(gcompris=None), ["gcompris." + k for k in measure.REQUIRED["gcompris"]]),
            (lambda r: r["pop_frames"][0].update(frame_p99_ms=None), ["pop_frames[1280x800].frame_p99_ms"]),
            (lambda r: r["tour"].update(rss_max_mib=None), ["tour.rss_max_mib"]),
            # one round of two without it: the median would hide it
            (lambda r: r.update(raw={"numbers": [dict(r["numbers"]), dict(r["numbers"], rss_mib=None)]}),
             ["numbers[round 2].rss_mib"]),
            # a click that got no answer on screen, or no new scene
            (lambda r: r.update(raw={"tuxmath": [dict(r["tuxmath"], click_runs=[
                {"how": "held", "x": 1, "y": 2, "to_screen_ms": None},
                {"how": "tap", "x": 3, "y": 4, "to_screen_ms": 5.0, "to_scene_ms": None}])]}),
             ["tuxmath[round 1].held at 1,2: no to_screen_ms", "tuxmath[round 1].tap at 3,4: no to_scene_ms"]),
        ]
        for spoil, want in cases:
            with self.subTest(want=want):
                r = self.full_result()
                spoil(r)
                self.assertEqual(measure.missing_figures(r, args, peers), want)
        # the tour alone answers for the tour's figures only
        tour_only = argparse.Namespace(tour_only=True, gcompris_click=None, pop_seconds=0, pop_frames=0, tour_seconds=1)
        self.assertEqual(measure.missing_figures({"tour": self.full_result()["tour"]}, tour_only, []), [])


if __name__ == "__main__":
    unittest.main()
