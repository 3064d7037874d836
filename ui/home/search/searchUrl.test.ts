// @vitest-environment node
import { describe, expect, it } from 'vitest';
import type { AppsRecord } from '../../data/types';
import { defaultEngine } from './defaultEngine';
import { searchUrl } from './searchUrl';

describe('search address', () => {
  const google = 'https://www.google.com/search?q={{search}}';
  it.each([
    ['C++', 'https://www.google.com/search?q=C%2B%2B'],
    ['a&b', 'https://www.google.com/search?q=a%26b'],
    ['#1', 'https://www.google.com/search?q=%231'],
    ['two words', 'https://www.google.com/search?q=two%20words'],
    ['$& $1', 'https://www.google.com/search?q=%24%26%20%241'],
    ['日本', 'https://www.google.com/search?q=%E6%97%A5%E6%9C%AC'],
    ['', 'https://www.google.com/search?q='],
  ])('for %j is %s', (query, expected) => {
    expect(searchUrl(google, query)).toBe(expected);
  });

  it('replaces only the first placeholder and leaves an engine without one unchanged', () => {
    expect(searchUrl('https://e.example/?q={{search}}&again={{search}}', 'x')).toBe('https://e.example/?q=x&again={{search}}');
    expect(searchUrl('https://e.example/home', 'x')).toBe('https://e.example/home');
  });
});

describe('default engine', () => {
  const record: AppsRecord = {
    groups: [
      { id: 'tool', name: 'tool', icon: 'tool', webapps: [{ label: 'fake', title: 'Google', url: 'x' }] },
      {
        id: 'search',
        name: 'search',
        icon: 'search',
        webapps: [
          { label: 'google', title: 'Google', url: 'https://www.google.com/search?q={{search}}' },
          { label: 'baidu', title: 'Baidu', url: 'https://www.baidu.com/s?wd={{search}}' },
        ],
      },
    ],
  };
  it.each([
    ['en', 'google'],
    ['fr', 'google'],
    ['zh_TW', 'google'],
    ['zh_CN', 'baidu'],
  ])('for %s is %s from the search group', (language, label) => {
    expect(defaultEngine(record, language)?.label).toBe(label);
  });

  it('is null when the search group lacks it', () => {
    expect(defaultEngine({ groups: [record.groups[0]] }, 'en')).toBeNull();
    expect(defaultEngine({ groups: [{ ...record.groups[1], webapps: [record.groups[1].webapps[0]] }] }, 'zh_CN')).toBeNull();
  });
});
